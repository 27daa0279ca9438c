#include "classroom/class_list_schema.h"

namespace tamireso {

std::vector<QString> classListSchemaStatements(const QStringList& tally)
{
    // The administrator's table looked up once a statement, as version 3's policies do.
    const QString sendClasses = QStringLiteral("(SELECT r.class FROM tamireso_class_role r"
                                               " WHERE r.role = current_user AND r.may = 'send')");
    const QString readClasses = QStringLiteral("(SELECT r.class FROM tamireso_class_role r"
                                               " WHERE r.role = current_user AND r.may = 'read')");
    // The names a rename's statement touched, before and after.
    const QString touched = QStringLiteral("(SELECT class, learner FROM old_answers"
                                           " UNION SELECT class, learner FROM new_answers)");
    std::vector<QString> statements{
        // No name is empty: the answers given with none chosen are "なし", never a
        // child of the list.
        QStringLiteral("CREATE TABLE tamireso_learner (\n"
                       "    class text NOT NULL,\n"
                       "    learner text NOT NULL CHECK (learner <> ''),\n"
                       "    added_at timestamptz NOT NULL DEFAULT now(),\n"
                       "    PRIMARY KEY (class, learner)\n"
                       ")"),
        QStringLiteral("CREATE TABLE tamireso_rename (\n"
                       "    class text NOT NULL,\n"
                       "    learner text NOT NULL,\n"
                       "    renamed_to text NOT NULL,\n"
                       "    renamed_at timestamptz NOT NULL DEFAULT now(),\n"
                       "    renamed_by text NOT NULL DEFAULT current_user\n"
                       ")"),
        QStringLiteral("CREATE INDEX tamireso_rename_by_class ON tamireso_rename (class, renamed_at)"),
        QStringLiteral("ALTER TABLE tamireso_learner ENABLE ROW LEVEL SECURITY"),
        // A PC offers its class's names on its start page.
        QStringLiteral("CREATE POLICY tamireso_read ON tamireso_learner FOR SELECT\n"
                       "    USING (class IN %1 OR class IN %2)")
            .arg(readClasses, sendClasses),
        QStringLiteral("CREATE POLICY tamireso_add ON tamireso_learner FOR INSERT\n"
                       "    WITH CHECK (class IN %1)")
            .arg(readClasses),
        QStringLiteral("CREATE POLICY tamireso_rename ON tamireso_learner FOR UPDATE\n"
                       "    USING (class IN %1) WITH CHECK (class IN %1)")
            .arg(readClasses),
        QStringLiteral("CREATE POLICY tamireso_remove ON tamireso_learner FOR DELETE\n"
                       "    USING (class IN %1)")
            .arg(readClasses),
        QStringLiteral("ALTER TABLE tamireso_rename ENABLE ROW LEVEL SECURITY"),
        // A PC learns which names of its class became which, to rename its own record.
        QStringLiteral("CREATE POLICY tamireso_read ON tamireso_rename FOR SELECT\n"
                       "    USING (class IN %1 OR class IN %2)")
            .arg(readClasses, sendClasses),
        QStringLiteral("CREATE POLICY tamireso_note ON tamireso_rename FOR INSERT\n"
                       "    WITH CHECK (class IN %1)")
            .arg(readClasses),
        // The teacher renames the answers of their class: the learner's column alone
        // (the grant), in their class alone (the policy).
        QStringLiteral("CREATE POLICY tamireso_rename ON tamireso_answer FOR UPDATE\n"
                       "    USING (class IN %1) WITH CHECK (class IN %1)")
            .arg(readClasses),
        // The figures of every name a rename touched, worked out again from the answers
        // under it now; as every figure is a count, a largest value or the latest three,
        // a merged child's are those their answers would have made under one name.
        QStringLiteral("CREATE FUNCTION tamireso_retally_answers() RETURNS trigger LANGUAGE plpgsql AS $retally$\n"
                       "BEGIN\n"
                       "DELETE FROM tamireso_fact_summary f USING %1 AS x\n"
                       "    WHERE f.class = x.class AND f.learner = x.learner;\n"
                       "DELETE FROM tamireso_table_in_test t USING %1 AS x\n"
                       "    WHERE t.class = x.class AND t.learner = x.learner;\n"
                       "%2;\n"
                       "%3;\n"
                       "RETURN NULL;\n"
                       "END\n"
                       "$retally$")
            .arg(touched, tally.at(0), tally.at(1)),
        QStringLiteral("CREATE TRIGGER tamireso_retally AFTER UPDATE ON tamireso_answer\n"
                       "    REFERENCING OLD TABLE AS old_answers NEW TABLE AS new_answers\n"
                       "    FOR EACH STATEMENT EXECUTE FUNCTION tamireso_retally_answers()"),
        // An answer from before a rename, from a PC that was away, arrives under the
        // name it has now (renames in the order they were made, so that a name renamed
        // twice ends at the last), and is then held against that name's erasures. It
        // runs as the sender, who sees the renames of their own classes only.
        QStringLiteral("CREATE OR REPLACE FUNCTION tamireso_keep_answer() RETURNS trigger LANGUAGE plpgsql AS $keep$\n"
                       "DECLARE renamed record;\n"
                       "BEGIN\n"
                       "    FOR renamed IN SELECT r.learner, r.renamed_to FROM tamireso_rename r\n"
                       "                   WHERE r.class = NEW.class AND r.renamed_at >= NEW.answered_at\n"
                       "                   ORDER BY r.renamed_at\n"
                       "    LOOP\n"
                       "        IF renamed.learner = NEW.learner THEN\n"
                       "            NEW.learner := renamed.renamed_to;\n"
                       "        END IF;\n"
                       "    END LOOP;\n"
                       "    IF EXISTS (SELECT 1 FROM tamireso_erasure e\n"
                       "               WHERE e.class = NEW.class AND e.learner = NEW.learner\n"
                       "                 AND e.erased_at >= NEW.answered_at)\n"
                       "       OR EXISTS (SELECT 1 FROM tamireso_class c\n"
                       "                  WHERE c.class = NEW.class\n"
                       "                    AND NEW.answered_at < now() - c.keep_days * interval '1 day') THEN\n"
                       "        RETURN NULL;\n"
                       "    END IF;\n"
                       "    RETURN NEW;\n"
                       "END\n"
                       "$keep$"),
        // A replaced function loses its settings: both pinned again to the tables' schema.
        QStringLiteral(
            "DO $pin$\n"
            "DECLARE home text := (SELECT n.nspname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace\n"
            "                      WHERE c.oid = 'tamireso_answer'::regclass);\n"
            "BEGIN\n"
            "    EXECUTE format('ALTER FUNCTION %I.tamireso_retally_answers() SECURITY DEFINER"
            " SET search_path = %I, pg_temp', home, home);\n"
            "    EXECUTE format('ALTER FUNCTION %I.tamireso_keep_answer()"
            " SET search_path = %I, pg_temp', home, home);\n"
            "END\n"
            "$pin$"),
        QStringLiteral("REVOKE ALL ON FUNCTION tamireso_retally_answers() FROM PUBLIC"),
        // The roles already let in get what their kind needs of the list, in the same
        // transaction, so that no PC or teacher of a version-3 server is cut off.
        QStringLiteral(
            "DO $grant$\n"
            "DECLARE line record;\n"
            "BEGIN\n"
            "    FOR line IN SELECT DISTINCT r.role, r.may FROM tamireso_class_role r\n"
            "                JOIN pg_roles p ON p.rolname = r.role\n"
            "    LOOP\n"
            "        IF line.may = 'send' THEN\n"
            "            EXECUTE format('GRANT SELECT ON tamireso_learner, tamireso_rename TO %I', line.role);\n"
            "        ELSE\n"
            "            EXECUTE format('GRANT SELECT, INSERT, UPDATE (learner), DELETE ON tamireso_learner"
            " TO %I', line.role);\n"
            "            EXECUTE format('GRANT SELECT, INSERT ON tamireso_rename TO %I', line.role);\n"
            "            EXECUTE format('GRANT UPDATE (learner) ON tamireso_answer TO %I', line.role);\n"
            "        END IF;\n"
            "    END LOOP;\n"
            "END\n"
            "$grant$"),
        QStringLiteral("UPDATE tamireso_schema SET version = 4"),
    };
    return statements;
}

} // namespace tamireso
