#include "classroom/class_rule_schema.h"

namespace tamireso {

std::vector<QString> classRuleSchemaStatements()
{
    return {
        QStringLiteral("CREATE TABLE tamireso_class_rule (\n"
                       "    class text PRIMARY KEY,\n"
                       "    keep_days integer,\n"
                       "    changed_at timestamptz\n"
                       ")"),
        // What a server at version 4 already holds.
        QStringLiteral("INSERT INTO tamireso_class_rule (class, keep_days, changed_at)\n"
                       "SELECT class, max(keep_days), max(changed_at) FROM (\n"
                       "    SELECT class, keep_days, NULL::timestamptz AS changed_at FROM tamireso_class\n"
                       "    UNION ALL SELECT class, NULL, renamed_at FROM tamireso_rename\n"
                       "    UNION ALL SELECT class, NULL, erased_at FROM tamireso_erasure) AS rules\n"
                       "GROUP BY class"),
        QStringLiteral("ALTER TABLE tamireso_class_rule ENABLE ROW LEVEL SECURITY"),
        // The send policy's lookup of the administrator's table, once an answer, by the
        // whole of its key: current_user is a name, whose collation is "C", and compared
        // so with the role's column it could not use the key's first column, which left
        // a district's every answer reading the lines of every role. Compared in the
        // column's own collation it can; equality is the same in both.
        QStringLiteral("DROP POLICY tamireso_send ON tamireso_answer"),
        QStringLiteral("CREATE POLICY tamireso_send ON tamireso_answer FOR INSERT\n"
                       "    WITH CHECK (EXISTS (SELECT 1 FROM tamireso_class_role r\n"
                       "                        WHERE r.role = current_user COLLATE \"default\" AND r.may = 'send'\n"
                       "                          AND r.class = tamireso_answer.class))"),
        // The same lookup for the class's row, which the check reads on every answer of
        // a class that keeps its answers or had a change.
        QStringLiteral("CREATE POLICY tamireso_send ON tamireso_class_rule FOR SELECT\n"
                       "    USING (EXISTS (SELECT 1 FROM tamireso_class_role r\n"
                       "                   WHERE r.role = current_user COLLATE \"default\" AND r.may = 'send'\n"
                       "                     AND r.class = tamireso_class_rule.class))"),
        QStringLiteral("GRANT SELECT ON tamireso_class_rule TO PUBLIC"),
        // A rename or an erasure only moves changed_at on: a note deleted or moved back
        // by hand leaves it where it was, which sends more answers to the whole check,
        // never fewer. Two renames at once wait for each other at the row, and the
        // later sees the earlier's time.
        QStringLiteral("CREATE FUNCTION tamireso_note_rule() RETURNS trigger LANGUAGE plpgsql AS $rule$\n"
                       "DECLARE changed timestamptz;\n"
                       "BEGIN\n"
                       "    IF TG_TABLE_NAME = 'tamireso_class' THEN\n"
                       "        IF TG_OP = 'TRUNCATE' THEN\n"
                       "            UPDATE tamireso_class_rule SET keep_days = NULL;\n"
                       "            RETURN NULL;\n"
                       "        END IF;\n"
                       "        IF TG_OP <> 'INSERT' THEN\n"
                       "            UPDATE tamireso_class_rule g SET keep_days = NULL WHERE g.class = OLD.class;\n"
                       "        END IF;\n"
                       "        IF TG_OP <> 'DELETE' THEN\n"
                       "            INSERT INTO tamireso_class_rule AS g (class, keep_days) VALUES (NEW.class, "
                       "NEW.keep_days)\n"
                       "                ON CONFLICT (class) DO UPDATE SET keep_days = excluded.keep_days;\n"
                       "        END IF;\n"
                       "        RETURN NULL;\n"
                       "    END IF;\n"
                       "    IF TG_TABLE_NAME = 'tamireso_rename' THEN\n"
                       "        changed := NEW.renamed_at;\n"
                       "    ELSE\n"
                       "        changed := NEW.erased_at;\n"
                       "    END IF;\n"
                       "    INSERT INTO tamireso_class_rule AS g (class, changed_at) VALUES (NEW.class, changed)\n"
                       "        ON CONFLICT (class) DO UPDATE SET changed_at = greatest(g.changed_at, "
                       "excluded.changed_at);\n"
                       "    RETURN NULL;\n"
                       "END\n"
                       "$rule$"),
        QStringLiteral("CREATE TRIGGER tamireso_rule AFTER INSERT OR UPDATE OR DELETE ON tamireso_class\n"
                       "    FOR EACH ROW EXECUTE FUNCTION tamireso_note_rule()"),
        QStringLiteral("CREATE TRIGGER tamireso_rule_cleared AFTER TRUNCATE ON tamireso_class\n"
                       "    FOR EACH STATEMENT EXECUTE FUNCTION tamireso_note_rule()"),
        QStringLiteral("CREATE TRIGGER tamireso_rule AFTER INSERT OR UPDATE ON tamireso_rename\n"
                       "    FOR EACH ROW EXECUTE FUNCTION tamireso_note_rule()"),
        QStringLiteral("CREATE TRIGGER tamireso_rule AFTER INSERT OR UPDATE ON tamireso_erasure\n"
                       "    FOR EACH ROW EXECUTE FUNCTION tamireso_note_rule()"),
        // Version 4's check, behind one look at the class's row: most answers arrive
        // minutes after they were given, long after the class's last change.
        QStringLiteral("CREATE OR REPLACE FUNCTION tamireso_keep_answer() RETURNS trigger LANGUAGE plpgsql AS $keep$\n"
                       "DECLARE renamed record;\n"
                       "BEGIN\n"
                       "    IF NOT EXISTS (SELECT 1 FROM tamireso_class_rule g\n"
                       "                   WHERE g.class = NEW.class\n"
                       "                     AND (g.changed_at >= NEW.answered_at\n"
                       "                          OR NEW.answered_at < now() - g.keep_days * interval '1 day')) THEN\n"
                       "        RETURN NEW;\n"
                       "    END IF;\n"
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
        // The replaced check loses its settings: pinned again to the tables' schema.
        QStringLiteral(
            "DO $pin$\n"
            "DECLARE home text := (SELECT n.nspname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace\n"
            "                      WHERE c.oid = 'tamireso_answer'::regclass);\n"
            "BEGIN\n"
            "    EXECUTE format('ALTER FUNCTION %I.tamireso_note_rule() SECURITY DEFINER"
            " SET search_path = %I, pg_temp', home, home);\n"
            "    EXECUTE format('ALTER FUNCTION %I.tamireso_keep_answer()"
            " SET search_path = %I, pg_temp', home, home);\n"
            "END\n"
            "$pin$"),
        QStringLiteral("REVOKE ALL ON FUNCTION tamireso_note_rule() FROM PUBLIC"),
        QStringLiteral("UPDATE tamireso_schema SET version = 5"),
    };
}

} // namespace tamireso
