/*
 * Splits, sums and compares the texts exchanged with the module. A reply is cut at "#", and its
 * last field is held against a sum computed over the text before the first "$"; outgoing commands
 * get the same sum appended. The byte and QString forms must keep giving the same results, since
 * both serve one protocol. Version comparison reuses the splitter with "." as separator.
 */
#include "core/module/ModuleFraming.h"

#include "core/app/AnsiCodec.h"

TStrArray SplitFields(const QString& text, const QString& separator) {
    TStrArray fields;
    // An empty separator would be found at every start position without moving it on, and the loop
    // below would never end.
    if (separator.isEmpty()) return {text};
    qsizetype start = 0;
    while (true) {
        const qsizetype at = text.indexOf(separator, start);
        if (at < 0) {
            // The rest is added even when it is empty, so the result has at least one field and
            // callers may take the last one unchecked.
            fields.append(text.mid(start));
            return fields;
        }
        fields.append(text.mid(start, at - start));
        start = at + separator.size();
    }
}

// Nothing is copied: the bytes behind `text` must stay alive and unchanged as long as `fields` is
// used. Earlier contents of `fields` are dropped.
void SplitFieldViews(QByteArrayView text, char separator, std::vector<QByteArrayView>& fields) {
    fields.clear();
    const char* p = text.data();
    const char* end = p + text.size();
    while (true) {
        const char* at = static_cast<const char*>(memchr(p, separator, size_t(end - p)));
        if (!at) {
            fields.emplace_back(p, end - p);
            return;
        }
        fields.emplace_back(p, at - p);
        p = at + 1;
    }
}

QString Checksum(const QString& text) {
    qint64 sum = 0;
    for (QChar c : text) sum += c.unicode();
    return QString::number(sum);
}

qint64 ChecksumValue(QByteArrayView bytes) {
    qint64 sum = 0;
    // The cast keeps bytes from 0x80 up positive where char is signed: 0xE4 adds 228, not -28, as
    // the same character does in the QString form.
    for (char c : bytes) sum += static_cast<unsigned char>(c);
    return sum;
}

QString AppendChecksum(const QString& text) {
    return text + u'$' + Checksum(text);
}

QByteArray AppendChecksumBytes(QByteArrayView text) {
    QByteArray out = text.toByteArray();
    out += '$';
    out += QByteArray::number(ChecksumValue(text));
    return out;
}

namespace {

// The last field, "~" removed, equals "$" + checksum of the text before the first "$".
bool LastFieldMatches(QByteArrayView last, QByteArrayView line) {
    // The "#" before the "$" belongs to the summed text: in "1#$84" the payload is "1#", 49 + 35 =
    // 84, and the last field is "$84".
    const qsizetype dollar = line.indexOf('$');
    const QByteArrayView payload = dollar < 0 ? line : line.first(dollar);
    // Room for "$" and the at most 20 characters of a 64-bit number in decimal.
    char expected[24];
    expected[0] = '$';
    const QByteArray digits = QByteArray::number(ChecksumValue(payload));
    memcpy(expected + 1, digits.constData(), size_t(digits.size()));
    const qsizetype expectedSize = 1 + digits.size();
    qsizetype n = 0;
    for (char c : last) {
        if (c == '~') continue;
        // The length is tested first, so a last field that is too long fails before `expected` is
        // read past its filled part.
        if (n >= expectedSize || c != expected[n]) return false;
        ++n;
    }
    // A field that is only the beginning of the expected one, such as "$8" for "$84", fails here.
    return n == expectedSize;
}

}  // namespace

bool CheckReply(QByteArrayView line, std::vector<QByteArrayView>& fields) {
    SplitFieldViews(line, '#', fields);
    // `fields` is filled before the test, so it holds the split line after a failed check too.
    return LastFieldMatches(fields.back(), line);
}

bool CheckReply(const QString& line) {
    // Characters beyond one byte cannot come from the wire; compare on the UTF-16 units.
    const TStrArray fields = SplitFields(line, QStringLiteral("#"));
    QString last = fields.last();
    last.remove(u'~');
    const qsizetype dollar = line.indexOf(u'$');
    const QString payload = dollar < 0 ? line : line.left(dollar);
    return last == u'$' + Checksum(payload);
}

namespace {

std::optional<qint64> VersionPart(const QString& part) {
    // 18 digits stay below the limit of qint64 (about 9.2 * 10^18), so the sum below cannot
    // overflow.
    if (part.isEmpty() || part.size() > 18) return std::nullopt;
    qint64 value = 0;
    for (QChar c : part) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

}  // namespace

std::optional<VersionOrder> CompareVersions(const QString& a, const QString& b) {
    const TStrArray pa = SplitFields(a, QStringLiteral("."));
    const TStrArray pb = SplitFields(b, QStringLiteral("."));
    if (pa.size() != 4 || pb.size() != 4) return VersionOrder::Undecided;
    if (a == b) return VersionOrder::Equal;
    for (int i = 0; i < 4; ++i) {
        const auto x = VersionPart(pa[i]);
        const auto y = VersionPart(pb[i]);
        if (!x || !y) return std::nullopt;
        if (*x > *y) return VersionOrder::Greater;
        if (*x < *y) return VersionOrder::Less;
    }
    return VersionOrder::Undecided;
}

QString VersionOrderText(VersionOrder order) {
    switch (order) {
        case VersionOrder::Greater:
            return QStringLiteral(">");
        case VersionOrder::Less:
            return QStringLiteral("<");
        case VersionOrder::Equal:
            return QStringLiteral("=");
        case VersionOrder::Undecided:
            break;
    }
    return QStringLiteral("0");
}

QByteArray Yymmdd(const QDate& date) {
    char buf[6];
    // Each part is below 100 and fits two digits. An invalid date has zero for all three and gives
    // "000000".
    const int parts[3] = {date.year() % 100, date.month(), date.day()};
    for (int i = 0; i < 3; ++i) {
        buf[2 * i] = char('0' + parts[i] / 10);
        buf[2 * i + 1] = char('0' + parts[i] % 10);
    }
    return QByteArray(buf, 6);
}

QByteArray SerialCommandFrame(const QString& payload) {
    QString framed = AppendChecksum(payload);
    // Done after the sum is taken, so the checksum covers the payload with its own characters:
    // "1#" becomes "1#$84" and then "1#CS84".
    framed.replace(u'$', QStringLiteral("CS"));
    QByteArray bytes = AnsiCodec::Encode(framed);
    bytes += "\n\r";
    return bytes;
}
