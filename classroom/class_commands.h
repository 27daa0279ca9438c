#pragma once

// What the teacher and the administrator do with one child's answers on the class
// server, from the command line: erase them (`--class-forget`), or write them out for
// a parent who asks (`--class-export`). The server decides who may: the program asks it
// whether the role may read the class, and the row-level security of the tables refuses
// the rest.

#include "classroom/class_address.h"
#include "classroom/class_list.h"

#include <QString>

#include <functional>
#include <vector>

namespace tamireso {

// What a command prints and its exit code: 0 done, 1 refused or nothing to do.
struct ClassCommandOutput {
    int exitCode = 0;
    QString standardOutput;
    QString standardError;
};

// `confirm` asks, with the question (how many answers would go), whether to go on; an
// empty one goes on without asking (`--yes`).
ClassCommandOutput forgetLearner(const ClassServerAddress& server, const QString& className, const QString& learner,
                                 const std::function<bool(const QString& question)>& confirm);

// The child's answers in the record's CSV form (with its byte-order mark), with their
// activity, class and record after the record's columns, into `csvPath` whole.
ClassCommandOutput exportLearner(const ClassServerAddress& server, const QString& className, const QString& learner,
                                 const QString& csvPath);

// `--save-class`'s try of the server it saved: "つながりました", with what the role may do
// in the class, or why not.
struct ClassSaveTry {
    bool reached = false;
    QString line;
};
ClassSaveTry tryClassServer(const ClassServerAddress& server, const QString& className);

// `--class-keep DAYS --class NAME` and `--class-expire`, the administrator's: run as
// the tables' owner, whom the server alone lets change them.
ClassCommandOutput keepClass(const ClassServerAddress& server, const QString& className, int days);
ClassCommandOutput expireAnswers(const ClassServerAddress& server);

// `--class-list-add NAME…`, `--class-list-rename OLD NEW`, `--class-list-merge NAME INTO`
// and `--class-list-remove NAME` with `--class C`: the teacher's changes of the class's
// list, as the class view makes them, one line each; 1 where any was refused (the
// others are made).
QString classListFlag(ClassListEdit::Kind kind);
ClassCommandOutput editClassListFromCommandLine(const ClassServerAddress& server, const QString& className,
                                                const std::vector<ClassListEdit>& edits);

} // namespace tamireso
