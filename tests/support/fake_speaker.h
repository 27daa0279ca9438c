#pragma once

// The voice as a test hears it: each text said, when and within how long, and each
// stop, in order. With the drill's fake timer it keeps the time of each; without one,
// the order alone.

#include "support/drill_fakes.h"
#include "ui/common/qt_text.h"
#include "voice/voice_engine.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace tamireso::testing {

struct Said {
    std::int64_t at = 0;
    QString text;    // empty: stop
    double withinMs; // until the next text; 0: no limit
};

class FakeSpeaker : public Speaker {
public:
    FakeSpeaker() = default;
    explicit FakeSpeaker(const FakeTimer& clock) : m_clock(&clock) {}

    void say(std::u16string_view text, double withinMs) override { said.push_back({now(), toQString(text), withinMs}); }
    void stop() override { said.push_back({now(), QString(), 0.0}); }

    // Each text, and "(stop)" for each stop.
    QStringList texts() const
    {
        QStringList result;
        for (const Said& s : said)
            result << (s.text.isEmpty() ? QStringLiteral("(stop)") : s.text);
        return result;
    }
    // The texts alone.
    QStringList spoken() const
    {
        QStringList result;
        for (const Said& s : said) {
            if (!s.text.isEmpty())
                result << s.text;
        }
        return result;
    }

    std::vector<Said> said;

private:
    std::int64_t now() const { return m_clock ? m_clock->now() : 0; }

    const FakeTimer* m_clock = nullptr;
};

} // namespace tamireso::testing
