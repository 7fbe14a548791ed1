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

    void malformedText() {
        const auto d = nolv::decode::DecodeText("F0 41 xx");
        QVERIFY(!d.ok());
        QVERIFY(d.rows.empty());
    }
};

QTEST_APPLESS_MAIN(TestDecode)
#include "tst_decode.moc"
