// Naming what decoded messages set: the type in force carries over from a type
// message to the parameters after it, and a value is checked against its range.

#include <QtTest>

#include "core/decode/decode.hpp"
#include "support/text.hpp"

using nolv::test::q;

class TestDecode : public QObject {
    Q_OBJECT

private slots:
    void typeMessageNamesLaterParameters() {
        // Type 17's " Trem Sep" and type 16's " Pan Dev" share the address 40 03 08.
        const auto d = nolv::decode::DecodeText(
            "F0 41 10 42 12 40 03 08 05 30 F7\n"
            "F0 41 10 42 12 40 03 00 01 41 7B F7 F0 41 10 42 12 40 03 08 05 30 F7",
            16);
        QVERIFY(d.ok());
        QVERIFY(d.allValid());
        QCOMPARE(q(nolv::decode::DecodedLines(d.rows)),
                 QStringLiteral("EFX Parameter:  Pan Dev, value=5\tF0 41 10 42 12 40 03 08 05 30 F7\t5/20\n"
                                "EFX Type: 17 Tremolo Chorus\tF0 41 10 42 12 40 03 00 01 41 7B F7\n"
                                "EFX Parameter:  Trem Sep, value=5\tF0 41 10 42 12 40 03 08 05 30 F7\t5/127\n"));
    }

    void valueOutsideItsRangeIsInvalid() {
        const auto d = nolv::decode::DecodeText("F0 41 10 42 12 40 03 06 15 22 F7", 16);
        QCOMPARE(d.rows.size(), std::size_t(1));
        QVERIFY(!d.rows[0].valid);
        QCOMPARE(q(d.rows[0].description),
                 QStringLiteral("invalid: value 15 (21) for  Pre Dly Dev of 16 HexaChorus, expected 0-20"));
    }

    void rawBytes() {
        const std::uint8_t bytes[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x41};
        const auto d = nolv::decode::DecodeBytes(bytes);
        QCOMPARE(d.rows.size(), std::size_t(2));
        QCOMPARE(q(d.rows[0].description), QStringLiteral("GM System On"));
        QCOMPARE(q(d.rows[1].description), QStringLiteral("invalid: no F0 at the start; no F7 at the end"));
        QVERIFY(!d.allValid());
    }

    void wordInAMessageIsAFinding() {
        // Text that is no hex no longer discards the messages around it: the message
        // it breaks off is decoded as far as it goes, and the word is reported.
        const auto d = nolv::decode::DecodeText("F0 41 xx\nF0 7E 7F 09 01 F7");
        QVERIFY(!d.ok());
        QVERIFY(!d.allValid());
        QCOMPARE(d.findings.size(), std::size_t(1));
        QCOMPARE(q(nolv::decode::FindingText(d.findings[0])),
                 QStringLiteral("line 1, column 7: \"xx\" is not a hex byte: the message before it ends there"));
        QCOMPARE(q(nolv::decode::DecodedLines(d.rows)),
                 QStringLiteral("invalid: no F7 at the end; no device ID; no model ID; no command ID; too short for a "
                                "data set: 2 bytes, at least 11 needed (3 address bytes, data, checksum)\tF0 41\n"
                                "GM System On\tF0 7E 7F 09 01 F7\n"));
        QCOMPARE(d.rows[0].line, 1);
        QCOMPARE(d.rows[1].line, 2);
    }

    void linesWithoutMessages() {
        const auto d = nolv::decode::DecodeText("Track 1\n\n  0001:01:000 SysEx F0 7E 7F 09 01 F7\n\tend of list  \n");
        QCOMPARE(d.rows.size(), std::size_t(1));
        QCOMPARE(d.rows[0].line, 3);
        QCOMPARE(d.findings.size(), std::size_t(2));
        QCOMPARE(q(nolv::decode::FindingText(d.findings[0])), QStringLiteral("line 1: not a message: \"Track 1\""));
        QCOMPARE(q(nolv::decode::FindingText(d.findings[1])), QStringLiteral("line 4: not a message: \"end of list\""));
    }

    void piecesMayEndAnywhere() {
        // A stream is read in pieces that end wherever they end: inside a word, a
        // multi-byte character, a message. Fed one byte at a time, the result is the
        // same as the whole text at once.
        const std::string text =
            "０ Track\n0001:01:000 SysEx F0 41 10 42 12 40 00 7F 00 41 F7 F0411042124003\n000140 7C F7\n"
            "0xF0,0x7E,0x7F,0x09,0x01,0xF7 hello 41\nF0 41 10 4G";
        const auto whole = nolv::decode::DecodeText(text);
        nolv::decode::Decoded bytewise;
        nolv::decode::StreamDecoder decoder(
            nolv::decode::StreamDecoder::Form::Text, std::nullopt,
            [&](nolv::decode::DecodedRow&& r) { bytewise.rows.push_back(std::move(r)); },
            [&](nolv::decode::Finding&& f) { bytewise.findings.push_back(std::move(f)); });
        for (const char c : text) decoder.Feed(std::string_view(&c, 1));
        decoder.Finish();
        QCOMPARE(q(nolv::decode::DecodedLines(bytewise.rows)), q(nolv::decode::DecodedLines(whole.rows)));
        QCOMPARE(q(nolv::decode::DecodedLines(whole.rows)),
                 QStringLiteral("GS Reset\tF0 41 10 42 12 40 00 7F 00 41 F7\n"
                                "EFX Type: 16 HexaChorus\tF0 41 10 42 12 40 03 00 01 40 7C F7\n"
                                "GM System On\tF0 7E 7F 09 01 F7\n"
                                "invalid: no F0 at the start; no F7 at the end\t41\n"
                                "invalid: no F7 at the end; no model ID; no command ID; too short for a data set: 3 "
                                "bytes, at least 11 needed (3 address bytes, data, checksum)\tF0 41 10\n"));
        QCOMPARE(whole.findings.size(), std::size_t(2));
        QCOMPARE(bytewise.findings.size(), std::size_t(2));
        for (std::size_t i = 0; i < 2; ++i)
            QCOMPARE(q(nolv::decode::FindingText(bytewise.findings[i])),
                     q(nolv::decode::FindingText(whole.findings[i])));
        QCOMPARE(q(nolv::decode::FindingText(whole.findings[0])),
                 QStringLiteral("line 1: not a message: \"０ Track\""));
        QCOMPARE(q(nolv::decode::FindingText(whole.findings[1])),
                 QStringLiteral("line 5, column 10: \"4G\" is not a hex byte: the message before it ends there"));
    }

    void repeatedMessagesAreNamedForTheTypeInForce() {
        // A name made once is taken from the decoder's names again, only for the same
        // row and value (a parameter's row is the type in force's), whatever the
        // device ID; an invalid message has none. Lines written plainly and
        // otherwise keep their numbers.
        std::string got;
        std::string findings;
        nolv::decode::StreamDecoder decoder(
            nolv::decode::StreamDecoder::Form::Text, 16, [](nolv::decode::DecodedRow&&) {},
            [&](nolv::decode::Finding&& f) { findings += nolv::decode::FindingText(f) + '\n'; });
        decoder.OnSharedRows([&](const nolv::decode::Decoder::Shared& shared, int line) {
            const bool named = shared.name != nolv::decode::Decoder::kNoName;
            const std::string texts = named && !shared.fresh
                                          ? "again"
                                          : std::string(shared.description) + " " + std::string(shared.valueText);
            got += std::to_string(line) + " " + (named ? std::to_string(shared.name) : "-") + " " + texts + " " +
                   nolv::gs::HexText(shared.bytes) + (shared.valid ? "" : " (invalid)") + '\n';
        });
        decoder.Feed(
            "F0 41 10 42 12 40 03 08 05 30 F7\n"
            "F0 41 10 42 12 40 03 00 01 41 7B F7\n"
            "hello\n"
            "F0 41 10 42 12 40 03 08 05 30 F7\n"
            "F0 41 10 42 12 40 03 00 01 40 7C F7\n"
            "  F0 41 10 42 12 40 03 08 05 30 F7\n"
            "F0 41 10 42 12 40 03 08 05 31 F7\n"
            "F0 41 11 42 12 40 03 08 05 30 F7\n");
        decoder.Finish();
        QCOMPARE(q(got),
                 QStringLiteral("1 0 EFX Parameter:  Pan Dev, value=5 5/20 F0 41 10 42 12 40 03 08 05 30 F7\n"
                                "2 1 EFX Type: 17 Tremolo Chorus  F0 41 10 42 12 40 03 00 01 41 7B F7\n"
                                "4 2 EFX Parameter:  Trem Sep, value=5 5/127 F0 41 10 42 12 40 03 08 05 30 F7\n"
                                "5 3 EFX Type: 16 HexaChorus  F0 41 10 42 12 40 03 00 01 40 7C F7\n"
                                "6 0 again F0 41 10 42 12 40 03 08 05 30 F7\n"
                                "7 - invalid: checksum 31, expected 30  F0 41 10 42 12 40 03 08 05 31 F7 (invalid)\n"
                                "8 0 again F0 41 11 42 12 40 03 08 05 30 F7\n"));
        QCOMPARE(q(findings), QStringLiteral("line 3: not a message: \"hello\"\n"));
    }

    void longPiecesAreShownShort() {
        // A file of zeros is cut into pieces of 64 KiB; each line shows the start.
        const std::vector<std::uint8_t> zeros(70000, 0);
        const auto d = nolv::decode::DecodeBytes(zeros);
        QCOMPARE(d.rows.size(), std::size_t(2));
        QCOMPARE(d.rows[0].bytes.size(), std::size_t(65536));
        std::string shown;
        nolv::decode::AppendShownMessage(shown, d.rows[0].bytes);
        QCOMPARE(q(shown),
                 QStringLiteral("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                "00 00 00 00 00 00 … (65536 bytes)"));
        shown.clear();
        nolv::decode::AppendShownMessage(shown, d.rows[1].bytes);
        QVERIFY2(QString::fromStdString(shown).endsWith(QStringLiteral("00 00 … (4464 bytes)")), shown.c_str());
    }

    void settingFields() {
        const auto d =
            nolv::decode::DecodeText("F0 41 10 42 12 40 03 00 01 40 7C F7 F0 41 10 42 12 40 03 03 0A 30 F7", 16);
        QCOMPARE(d.rows.size(), std::size_t(2));
        const nolv::messages::Setting& type = *d.rows[0].setting;
        QCOMPARE(q(nolv::messages::SettingKindName(type.kind)), QStringLiteral("insertion_type"));
        QCOMPARE(type.value, std::optional<int>(16));
        const nolv::messages::Setting& param = *d.rows[1].setting;
        QCOMPARE(q(nolv::messages::SettingKindName(param.kind)), QStringLiteral("insertion_parameter"));
        QCOMPARE(q(param.type), QStringLiteral("16 HexaChorus"));
        QCOMPARE(q(param.parameter), QStringLiteral(" Pre Dly"));
        QCOMPARE(param.value, std::optional<int>(10));
        QCOMPARE(q(param.text), QStringLiteral("1.0 ms"));
        QVERIFY(param.address == nolv::gs::At(0x03, 0x03));
    }

    // A part's level, pan and sends are named for the part, not the block nibble.
    void partMixMessages_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("line");
        QTest::newRow("part 10 is x = 0") << "F0 41 10 42 12 40 10 19 64 33 F7"
                                          << "Part 10 Level: 100\tF0 41 10 42 12 40 10 19 64 33 F7\t100\n";
        QTest::newRow("part 11 is x = A") << "F0 41 10 42 12 40 1A 22 40 44 F7"
                                          << "Part 11 Reverb Send: 64\tF0 41 10 42 12 40 1A 22 40 44 F7\t64\n";
        QTest::newRow("pan") << "F0 41 10 42 12 40 11 1C 36 5D F7"
                             << "Part 1 Pan: L10\tF0 41 10 42 12 40 11 1C 36 5D F7\tL10\n";
        QTest::newRow("random pan") << "F0 41 10 42 12 40 11 1C 00 13 F7"
                                    << "Part 1 Pan: Rnd\tF0 41 10 42 12 40 11 1C 00 13 F7\tRnd\n";
        QTest::newRow("port B") << "F0 41 10 42 12 50 10 21 00 7F F7"
                                << "Part B10 Chorus Send: 0\tF0 41 10 42 12 50 10 21 00 7F F7\t0\n";
        QTest::newRow("port B delay") << "F0 41 10 42 12 50 11 2C 7F 74 F7"
                                      << "Part B1 Delay Send: 127\tF0 41 10 42 12 50 11 2C 7F 74 F7\t127\n";
    }
    void partMixMessages() {
        QFETCH(QString, message);
        QFETCH(QString, line);
        const auto d = nolv::decode::DecodeText(message.toStdString());
        QVERIFY(d.allValid());
        QCOMPARE(q(nolv::decode::DecodedLines(d.rows)), line);
        QCOMPARE(q(nolv::messages::SettingKindName(d.rows[0].setting->kind)), QStringLiteral("part_mix"));
    }

    void partMixFields() {
        const auto d = nolv::decode::DecodeText("F0 41 10 42 12 50 1F 1C 4A 2B F7");
        const nolv::messages::Setting& s = *d.rows[0].setting;
        QCOMPARE(q(s.parameter), QStringLiteral("Part B16 Pan"));
        QCOMPARE(s.value, std::optional<int>(74));
        QCOMPARE(q(s.text), QStringLiteral("R10"));
        QVERIFY(s.address == (nolv::gs::Address{0x50, 0x1F, 0x1C}));
        // Another address of the part block is no effect setting.
        QCOMPARE(q(nolv::decode::DecodeText("F0 41 10 42 12 40 11 19 7F 17 F7 F0 41 10 42 12 40 11 1A 00 15 F7")
                       .rows[1]
                       .description),
                 QStringLiteral("GS data set to 40 11 1A (not an effect setting)"));
    }
};

QTEST_APPLESS_MAIN(TestDecode)
#include "tst_decode.moc"
