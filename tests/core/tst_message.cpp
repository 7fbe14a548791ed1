// Message text of a DT1 exclusive: byte text, part blocks, checksum and shape.
#include <QtTest>

#include <string>
#include <string_view>

#include "core/message/exclusive.hpp"
#include "support/text.hpp"

using nolv::test::q;

using namespace nolv::message;

namespace {

// Parses "F0 41 ... F7" back into numbers, so the checksum can be verified
// independently of how the builder computed it.
QList<int> Bytes(const QString& text) {
    QList<int> bytes;
    for (const QString& token : text.split(QLatin1Char(' '))) {
        bool ok = false;
        bytes << token.toInt(&ok, 16);
        if (!ok) bytes.back() = -1;
    }
    return bytes;
}

}  // namespace

class TestMessage : public QObject {
    Q_OBJECT

private slots:
    void workedExamples_data();
    void workedExamples();
    void hexByte_data();
    void hexByte();
    void hexByteCoversEveryDataByte();
    void partBlocks_data();
    void partBlocks();
    void textShape();
    void fixedMessages();
};

void TestMessage::workedExamples_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("sum");
    QTest::addColumn<int>("data1");
    QTest::addColumn<int>("data2");  // -1: one-byte message
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("checksum");
    QTest::addColumn<QString>("text");

    QTest::newRow("type 01 40") << "40 03 00" << 67 << 0x01 << 0x40 << 132 << 0x7C
                                << "F0 41 10 42 12 40 03 00 01 40 7C F7";
    QTest::newRow("assign part 1 on") << "40 41 22" << 163 << 0x01 << -1 << 164 << 0x5C
                                      << "F0 41 10 42 12 40 41 22 01 5C F7";
    QTest::newRow("param 03 = 0A") << "40 03 03" << 70 << 0x0A << -1 << 80 << 0x30
                                   << "F0 41 10 42 12 40 03 03 0A 30 F7";
    QTest::newRow("checksum keeps its zero") << "40 03 03" << 70 << 0x32 << -1 << 120 << 0x08
                                             << "F0 41 10 42 12 40 03 03 32 08 F7";
    QTest::newRow("total 128 gives 00") << "40 03 03" << 70 << 0x3A << -1 << 128 << 0x00
                                        << "F0 41 10 42 12 40 03 03 3A 00 F7";
    QTest::newRow("part 10 block 0") << "40 40 22" << 162 << 0x01 << -1 << 163 << 0x5D
                                     << "F0 41 10 42 12 40 40 22 01 5D F7";
    QTest::newRow("part 16 off") << "40 4F 22" << 177 << 0x00 << -1 << 177 << 0x4F
                                 << "F0 41 10 42 12 40 4F 22 00 4F F7";
    QTest::newRow("type 11 08") << "40 03 00" << 67 << 0x11 << 0x08 << 92 << 0x24
                                << "F0 41 10 42 12 40 03 00 11 08 24 F7";
    // Further edges: largest sum with largest data, a second exact multiple of 128
    // and a two-byte total of 256.
    QTest::newRow("177 + 7F") << "40 4F 22" << 177 << 0x7F << -1 << 304 << 0x50
                              << "F0 41 10 42 12 40 4F 22 7F 50 F7";
    QTest::newRow("param 16 total 128") << "40 03 16" << 89 << 0x27 << -1 << 128 << 0x00
                                        << "F0 41 10 42 12 40 03 16 27 00 F7";
    QTest::newRow("two bytes to 256") << "40 03 00" << 67 << 0x7F << 0x3E << 256 << 0x00
                                      << "F0 41 10 42 12 40 03 00 7F 3E 00 F7";
}

void TestMessage::workedExamples() {
    QFETCH(QString, address);
    QFETCH(int, sum);
    QFETCH(int, data1);
    QFETCH(int, data2);
    QFETCH(int, total);
    QFETCH(int, checksum);
    QFETCH(QString, text);

    const QList<int> addressBytes = Bytes(address);
    QCOMPARE(addressBytes.size(), 3);
    const Address a = MakeAddress(addressBytes[0], addressBytes[1], addressBytes[2]);
    const Exclusive e = data2 < 0 ? MakeExclusive(a, data1) : MakeExclusive(a, data1, data2);

    QCOMPARE(q(e.text), text);
    QCOMPARE(q(e.addressText), address);
    QCOMPARE(e.addressSum, sum);
    QCOMPARE(e.sumTotal, total);
    QCOMPARE(e.checksum, checksum);
    QCOMPARE(e.data.size(), data2 < 0 ? std::size_t{1} : std::size_t{2});
    QCOMPARE(e.data.front(), data1);

    // Address, data and checksum add up to a multiple of 128.
    const QList<int> bytes = Bytes(q(e.text));
    int roland = 0;
    for (qsizetype i = 5; i < bytes.size() - 1; ++i) roland += bytes[i];
    QCOMPARE(roland % 128, 0);
}

void TestMessage::hexByte_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "00";
    QTest::newRow("10") << 10 << "0A";
    QTest::newRow("15") << 15 << "0F";
    QTest::newRow("16") << 16 << "10";
    QTest::newRow("64") << 64 << "40";
    QTest::newRow("127") << 127 << "7F";
}

void TestMessage::hexByte() {
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(q(HexByte(value)), text);
}

void TestMessage::hexByteCoversEveryDataByte() {
    for (int v = 0; v <= 127; ++v) {
        const QString t = q(HexByte(v));
        QCOMPARE(t.size(), 2);
        QCOMPARE(t, t.toUpper());
        bool ok = false;
        QCOMPARE(t.toInt(&ok, 16), v);
        QVERIFY(ok);
    }
}

void TestMessage::partBlocks_data() {
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("block");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("sum");
    QTest::newRow("1") << 1 << 1 << "40 41 22" << 163;
    QTest::newRow("2") << 2 << 2 << "40 42 22" << 164;
    QTest::newRow("3") << 3 << 3 << "40 43 22" << 165;
    QTest::newRow("4") << 4 << 4 << "40 44 22" << 166;
    QTest::newRow("5") << 5 << 5 << "40 45 22" << 167;
    QTest::newRow("6") << 6 << 6 << "40 46 22" << 168;
    QTest::newRow("7") << 7 << 7 << "40 47 22" << 169;
    QTest::newRow("8") << 8 << 8 << "40 48 22" << 170;
    QTest::newRow("9") << 9 << 9 << "40 49 22" << 171;
    QTest::newRow("10") << 10 << 0 << "40 40 22" << 162;
    QTest::newRow("11") << 11 << 10 << "40 4A 22" << 172;
    QTest::newRow("12") << 12 << 11 << "40 4B 22" << 173;
    QTest::newRow("13") << 13 << 12 << "40 4C 22" << 174;
    QTest::newRow("14") << 14 << 13 << "40 4D 22" << 175;
    QTest::newRow("15") << 15 << 14 << "40 4E 22" << 176;
    QTest::newRow("16") << 16 << 15 << "40 4F 22" << 177;
}

void TestMessage::partBlocks() {
    QFETCH(int, part);
    QFETCH(int, block);
    QFETCH(QString, address);
    QFETCH(int, sum);

    QCOMPARE(PartBlock(part), block);
    const Address built = PartAddress(part, 0x22);
    QCOMPARE(q(built.text), address);
    QCOMPARE(built.sum, sum);
    // The sum the calculation hands over is the sum of the bytes it writes.
    int bytes = 0;
    for (int b : Bytes(address)) bytes += b;
    QCOMPARE(bytes, sum);
}

void TestMessage::textShape() {
    const auto check = [](const Exclusive& e, qsizetype length) {
        const QString t = q(e.text);
        QCOMPARE(t.size(), length);
        QVERIFY(t.startsWith(QLatin1String("F0 41 10 42 12 ")));
        QVERIFY(t.endsWith(QLatin1String(" F7")));
        QVERIFY(!t.contains(QLatin1String("  ")));
        QVERIFY(!t.startsWith(QLatin1Char(' ')));
        QVERIFY(!t.endsWith(QLatin1Char(' ')));
        for (int b : Bytes(t)) QVERIFY(b >= 0 && b <= 0xFF);
        QCOMPARE(t, t.toUpper());
    };
    for (int v = 0; v <= 127; ++v) {
        check(MakeExclusive(MakeAddress(0x40, 0x03, 0x16), v), 32);
        check(MakeExclusive(MakeAddress(0x40, 0x4F, 0x22), v), 32);
        check(MakeExclusive(MakeAddress(0x40, 0x03, 0x00), 0x11, v), 35);
        check(MakeExclusive(MakeAddress(0x40, 0x03, 0x00), v, 0x7F), 35);
    }
}

void TestMessage::fixedMessages() {
    QCOMPARE(q(kGmSystemOn), QStringLiteral("F0 7E 7F 09 01 F7"));
    QCOMPARE(q(kGmSystemOnCaption), QStringLiteral("GM System On"));
    QCOMPARE(q(kGsReset), QStringLiteral("F0 41 10 42 12 40 00 7F 00 41 F7"));
    QCOMPARE(q(kGsResetCaption), QStringLiteral("GS Reset"));
    // GS Reset is stored finished, but its checksum follows the same rule.
    QCOMPARE(q(MakeExclusive(MakeAddress(0x40, 0x00, 0x7F), 0).text), q(kGsReset));
}

QTEST_APPLESS_MAIN(TestMessage)
#include "tst_message.moc"
