#pragma once

// The class server's schema, version 5: every answer of every PC of every class on the
// server, one row each, written only by the sync; each child's figures, which the
// answers keep up to date as they arrive, so that the teacher's view reads a few rows a
// child rather than every answer; and who may do what, which the server decides.
//
//   CREATE TABLE tamireso_schema (
//       program text    NOT NULL CHECK (program = 'tamireso'),
//       version integer NOT NULL
//   );  -- one row: which program made the tables, and their version
//
//   CREATE TABLE tamireso_answer (
//       device          uuid        NOT NULL,  -- the record file it came from (its random id)
//       local_id        bigint      NOT NULL,  -- its id in that file, never used twice there
//       class           text        NOT NULL,  -- the class's name, as the PC was set up
//       learner         text        NOT NULL,  -- the name chosen on the start page; '' for none
//       answered_at     timestamptz NOT NULL,
//       quiz_started_at timestamptz NOT NULL,  -- one test's answers share it
//       multiplicand    smallint    NOT NULL CHECK (multiplicand BETWEEN 0 AND 9),
//       multiplier      smallint    NOT NULL CHECK (multiplier BETWEEN 0 AND 9),
//       answer          smallint    CHECK (answer BETWEEN 0 AND 99),  -- NULL: the time ran out
//       correct         boolean     NOT NULL,                         -- never with a NULL answer
//       milliseconds    integer     NOT NULL CHECK (milliseconds >= 0),
//       received_at     timestamptz NOT NULL DEFAULT now(),
//       activity        smallint    NOT NULL DEFAULT 0,  -- 0 a test, 1 a timed check, 2 ひゃくます
//       asked_order     smallint    NOT NULL DEFAULT 0,  -- the record's AnswerOrder; 0 before version 3
//       PRIMARY KEY (device, local_id)  -- a second copy of an answer is refused
//   );
//   CREATE INDEX tamireso_answer_by_class ON tamireso_answer (class, learner, answered_at);
//
//   CREATE TABLE tamireso_fact_summary (  -- one row a child and fact
//       class, learner, multiplicand, multiplier,  PRIMARY KEY
//       asked, right_answers integer,
//       last_answered_at   timestamptz,
//       last_slip_in_test  timestamptz,    -- the start of the latest test with an answer to the
//                                          -- fact that was not right within 3 s; NULL for none
//       recent_answered_at timestamptz[],  -- the latest three answers, newest first
//       recent_correct     boolean[],
//       recent_milliseconds integer[]
//   );
//   CREATE TABLE tamireso_table_in_test (  -- one row a child, table and test
//       class, learner, multiplicand, quiz_started_at,  PRIMARY KEY
//       asked_multipliers   integer,  -- bit m set once n×m was answered in the test
//       all_right_and_quick boolean   -- every answer to the table in the test
//   );  -- with an index of the tests that passed their table
//
//   CREATE TABLE tamireso_class_role (  -- kept by the administrator
//       role text, may text CHECK (may IN ('send', 'read')), class text,  PRIMARY KEY
//   );  -- a login role sends (adds answers of) or reads (and may erase a child of) a class
//   CREATE TABLE tamireso_erasure (  -- a note of each child erased, without their answers
//       class, learner text, erased_at timestamptz, erased_by text, answers integer
//   );
//   CREATE TABLE tamireso_class (class text PRIMARY KEY, keep_days integer);  -- the owner's
//   CREATE TABLE tamireso_learner (class, learner, added_at);  -- the class's names (version 4)
//   CREATE TABLE tamireso_rename (class, learner, renamed_to, renamed_at, renamed_by);
//   CREATE TABLE tamireso_class_rule (class, keep_days, changed_at);  -- version 5
//
// Version 4 adds the class list its teacher keeps, and the renames that follow a
// child's answers to a new name: classroom/class_list_schema.h. Version 5 keeps a row a
// class of what an arriving answer could be held against, so that an answer given
// after the class's latest change is let in by one look: classroom/class_rule_schema.h.
//
// Access (version 3, and the list in version 4) is PostgreSQL's own. Every grant an earlier version's README had
// the administrator make is revoked by the step; row-level security on every table
// then lets a role add answers only of the classes its lines say it sends for (an
// INSERT privilege without SELECT, so a PC reads no answer, not even its own), and read
// or delete answers and figures only of the classes it reads. Nobody but the tables'
// owner holds UPDATE or INSERT on the figures: the trigger that keeps them runs as the
// owner (SECURITY DEFINER, with the search path fixed to the tables' schema). The one
// that drops an answer from before its child's erasure runs as the sender, who sees
// the erasures of their own classes only. `--class-grant-pc` and
// `--class-grant-teacher` print what the owner runs to add a role to a class.
//
// A trigger on tamireso_answer adds each statement's new answers to both. Every figure
// is a count, a largest value or the latest three by time, so the order in which
// answers arrive does not change them. Version 1 had the answers alone, each with a
// value and without its activity; the step to version 2 works out the figures of the
// answers already there. Versions 3 to 5 keep every answer and figure as they were.
//
// The tables are made at the first contact where the role may create tables; otherwise
// whoever runs the server runs the SQL `tamireso --class-schema` prints. A schema of a
// newer version, or a table of one of these names that another program made, is
// refused and never altered.

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace tamireso {

inline constexpr int kClassSchemaVersion = 5;

// Why the class server cannot take the answers.
struct ClassProblem {
    enum class Kind {
        BadAddress,    // the address itself (a password in it, a typing mistake)
        NoDriver,      // Qt's PostgreSQL driver is not installed
        NoServer,      // nothing listens there, or the host is unknown
        WrongPassword, // the server refused the password, or needs one and has none
        NoTls,         // TLS was required and the server offers none
        Refused,       // the server refused the connection for another reason
        MayNotCreate,  // no tables yet, or older ones, and the role may not make or bring them up to date
        NotAllowed,    // the tables are there, and the role lacks what `detail` names
        MayNotUpgrade, // tables of an older version (`detail`), which the role may not bring up to date
        NewerSchema,   // made by a newer program: `detail` holds its version
        ForeignTable,  // a table with our name that another program made: `detail` names it
        Lost,          // the connection broke while sending
        Other,
    };
    Kind kind = Kind::Other;
    QString detail; // what the driver or the server said, where that helps

    // The reason, for the status line after "クラスのサーバーに　つながりません".
    QString forWindow() const;
};

// The SQL of the schema above, as run at the first contact, for `--class-schema`; each
// version's steps are marked, so that a server at an older version runs only the rest.
// `throughVersion`: the SQL of an older version, for the tests of the steps.
QString classSchemaSql(int throughVersion = kClassSchemaVersion);

// What `tamireso --class-expire` runs as the tables' owner, in one transaction: the
// answers older than their class keeps them go, and the figures of each child who lost
// some are worked out again from the rest. The temporary table tamireso_expired then
// holds how many went of which child, until the transaction ends.
std::vector<QString> classExpireStatements();

// Checks the schema on an open connection and makes it where there is none and the
// role may. Two PCs making it at once wait for each other (an advisory lock).
std::optional<ClassProblem> prepareClassSchema(QSqlDatabase& db);

// What an error of Qt's PostgreSQL driver means for the teacher. libpq words its
// errors in the user's language where it has a translation; the kinds are told by the
// server's SQLSTATE where there is one, else by libpq's English words, and any other
// message is shown as it stands.
ClassProblem classProblemOf(const class QSqlError& error);

} // namespace tamireso
