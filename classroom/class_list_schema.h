#pragma once

// The class server's step to schema version 4: the class's list of names, which its
// teacher keeps, and the renames that follow a child's answers and figures to a new
// name on the server and, at their next contact, on the PCs.
//
//   CREATE TABLE tamireso_learner (  -- the class's names, as the teacher keeps them
//       class text, learner text CHECK (learner <> ''),  PRIMARY KEY
//       added_at timestamptz DEFAULT now()
//   );
//   CREATE TABLE tamireso_rename (  -- a note of each rename or merge, for the PCs
//       class, learner text,       -- the name the answers had
//       renamed_to text,           -- the name they have now
//       renamed_at timestamptz DEFAULT now(), renamed_by text DEFAULT current_user
//   );
//
// Who may do what is the server's, as for the rest: a PC's role reads its own class's
// list and renames, nothing else of them; a teacher's role reads and changes its own
// class's list, renames the answers of its class (UPDATE of the learner's name alone)
// and notes the rename. Nobody but the tables' owner writes the figures: a rename's
// statement-level trigger, running as the owner with the search path fixed, works out
// again the figures of the names it touched from their answers. The answer trigger
// that runs as the sender gives an answer from before a rename the name it has now.
//
// Every role the administrator's table names at the step gets these grants in the same
// transaction; `--class-grant-pc` and `--class-grant-teacher` print them for new roles.

#include <QString>
#include <QStringList>

#include <vector>

namespace tamireso {

// `tally`: the two statements that add the answers of the names a rename touched to
// the figures (server_schema.cpp's, over old_answers and new_answers).
std::vector<QString> classListSchemaStatements(const QStringList& tally);

} // namespace tamireso
