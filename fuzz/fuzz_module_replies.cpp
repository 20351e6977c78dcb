// Reply parsing of the module dialogue: TCP reply lines (checksum test, identification,
// records of every layout), the serial day reply with its record lines, and the serial
// identification. The first byte chooses the parser.
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/app/TranslationTable.h"
#include "core/log/LogRecord.h"
#include "core/module/ModuleFraming.h"
#include "core/module/ModuleIdentification.h"
#include "core/module/RecordConversion.h"
#include "core/module/SerialDayReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TranslationTable logTexts(QStringLiteral("LogTexts"));
    if (size < 1) return 0;
    const int mode = data[0] % 3;
    const QByteArrayView input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (mode == 0) {
        std::vector<QByteArrayView> fields;
        const bool valid = CheckReply(input, fields);
        if (fields.empty()) __builtin_trap();
        // Records are taken from any line, valid or not, to reach the conversions.
        EventTextCache texts(logTexts);
        for (int level : {1, 2, 4, 5}) {
            const int L = ProtocolOf(level).RecordLength;
            const qsizetype records = (qsizetype(fields.size()) - 2) / L;
            for (qsizetype k = 0; k < records; ++k) {
                LogRecord record;
                record.Position = int(k + 1);
                const QByteArrayView* r = fields.data() + 1 + k * L;
                const bool ok = ConvertTcpRecord(r, L, level, texts, record);
                if (!ok && record.HiddenEreignis != 0) __builtin_trap();
                (void)RawTcpRecordLine(int(k + 1), r, L, level);
            }
        }
        QStringList texts16;
        for (QByteArrayView f : fields) texts16.append(QString::fromLatin1(f));
        (void)InterpretTcpIdentity(texts16, logTexts);
        (void)valid;
    } else if (mode == 1) {
        const SerialDayReply reply = ParseSerialDayReply(input);
        EventTextCache texts(logTexts);
        for (QByteArrayView line : reply.Lines) {
            LogRecord record;
            record.Position = 1;
            ConvertSerialRecord(ParseSerialRecordLine(line), texts, record);
        }
    } else {
        const QString text = QString::fromLatin1(input);
        (void)ParseIdentity(text, logTexts);
        (void)SerialIdentityChecksumOk(text);
        const QStringList parts = text.split(u'\n');
        if (parts.size() >= 2) (void)CompareVersions(parts[0], parts[1]);
    }
    return 0;
}
