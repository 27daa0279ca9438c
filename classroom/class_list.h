#pragma once

// The class's list of names, which its teacher keeps on the class server (schema
// version 4, classroom/class_list_schema.h): the names a PC of the class offers on its
// start page, and the rows of the teacher's view. Answers under a name not on the list
// (a child who chose none, a name mistyped) are kept and shown apart, for the teacher
// to merge into the child's own; a rename or a merge carries the answers and figures
// on the server, and reaches each PC's record at its next contact.
//
// The ClassServer's calls that read and change the list are declared with the rest of
// it (classroom/class_server.h) and made in class_list.cpp.

#include "classroom/class_server.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace tamireso {

// A name of the class that became another on the server: the answers given under
// `from` until `renamedAt` are `to`'s now.
struct ClassRename {
    QString from;
    QString to;
    QDateTime renamedAt; // UTC
};

// What a change of the list came to, where the server took the request.
enum class ClassListOutcome {
    Done,
    EmptyName,     // the new name is empty, or spaces only
    NameTaken,     // a rename to a name the class has already: a merge would join them
    NotThere,      // the name is neither on the list nor under any answer of the class
    AlreadyListed, // the name to add is on the list
};

// One change of the list, as the teacher's view asks for it.
struct ClassListEdit {
    enum class Kind {
        Add,    // `name` joins the list
        Rename, // `name` becomes `to`, which the class must not have yet
        Merge,  // `name`'s answers join `to`'s
        Remove, // `name` leaves the list; its answers stay, shown apart
    };
    Kind kind = Kind::Add;
    QString name;
    QString to;
};
std::optional<ClassProblem> editClassList(ClassServer& server, const QString& className, const ClassListEdit& edit,
                                          ClassListOutcome& outcome);

// The teacher's view of the class: the list's names in its order, each with their
// figures (none yet for a child who has not answered), and apart from them every name
// with answers that the list lacks. A class without a list has every child listed and
// none apart, as before there were lists.
struct ClassRoll {
    std::vector<ClassChild> listed;
    std::vector<ClassChild> apart; // in the order of their names; "" (なし) among them
};
ClassRoll classRoll(const std::vector<ClassChild>& children, const QStringList& names);

// A name as the list keeps it: without the spaces around it, as the start page takes
// a name typed there.
QString classListName(const QString& typed);

} // namespace tamireso
