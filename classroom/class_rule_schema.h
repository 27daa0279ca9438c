#pragma once

// The class server's step to schema version 5: one row a class of what an arriving
// answer could be held against, so that the check on every answer reads one row by
// its key instead of the class's renames, the child's erasures and the class's keeping
// one after the other.
//
//   CREATE TABLE tamireso_class_rule (  -- kept by triggers, never written by hand
//       class      text PRIMARY KEY,
//       keep_days  integer,      -- tamireso_class's, NULL where the class keeps all
//       changed_at timestamptz   -- the latest rename or erasure of the class, NULL for none
//   );
//
// An answer given after the class's latest rename and erasure, and within its keeping,
// goes in as it is: nothing could apply to it. Any other (a PC that was away) is
// checked as version 4 checked every answer. The row only ever says "check" where the
// renames, erasures and keeping would find something; a rename or an erasure moves
// changed_at on in its own transaction, so that whoever sees the note sees the row.
//
// Who may read it is as for the erasures and renames: a PC's role reads its own
// classes' rows, which the check runs as; nobody but the tables' owner writes it: the
// triggers on tamireso_class, tamireso_rename and tamireso_erasure that keep it run as
// the owner, with the search path fixed.

#include <QString>

#include <vector>

namespace tamireso {

std::vector<QString> classRuleSchemaStatements();

} // namespace tamireso
