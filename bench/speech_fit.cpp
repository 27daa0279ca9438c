// Prints the rate the voice is given for each text of the drill at a pause, and the
// length it expects at that rate, one tab-separated line a text; bench/speech_fit.py
// compares them with the voice heard.
//
// Usage: speech_fit PAUSE_MS

#include "drill/recitation_table.h"
#include "voice/speech.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

int main(int argc, char* argv[])
{
    using namespace tamireso;
    const double pauseMs = argc > 1 ? std::atof(argv[1]) : 1000.0;
    RecitationTable table;
    fillRecitationTable(table);
    std::set<std::u16string> texts;
    for (int a = 0; a <= 9; ++a) {
        for (int b = 0; b <= 9; ++b) {
            texts.insert(std::u16string(table[a][b].cue));
            texts.insert(std::u16string(table[a][b].recitation));
        }
    }
    const SpeechTiming timing;
    for (const std::u16string& text : texts) {
        const double rate = timing.rateToFit(text, pauseMs);
        const QByteArray utf8 = QString::fromStdU16String(text).toUtf8();
        std::printf("%s\t%.4f\t%.1f\n", utf8.constData(), rate, timing.durationMs(text, rate));
    }
    return 0;
}
