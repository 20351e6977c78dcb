#include "core/module/SerialDayReply.h"

#include "core/module/ModuleFraming.h"

SerialDayReply ParseSerialDayReply(QByteArrayView reply) {
    SerialDayReply result;
    std::vector<QByteArrayView> pieces;
    qsizetype start = 0;
    while (true) {
        const qsizetype at = reply.indexOf(QByteArrayView("\r\n"), start);
        if (at < 0) {
            pieces.push_back(reply.sliced(start));
            break;
        }
        pieces.push_back(reply.sliced(start, at - start));
        start = at + 2;
    }
    if (pieces.front() == QByteArrayView("CS0")) {
        result.Empty = true;
        result.ChecksumOk = true;
        return result;
    }
    // The received checksum: after the first "CS", without the closing CR LF ";".
    const qsizetype cs = reply.indexOf(QByteArrayView("CS"));
    if (cs >= 0 && reply.size() - 3 > cs + 2)
        result.Received = reply.sliced(cs + 2, reply.size() - 3 - cs - 2).toByteArray();
    if (cs < 0 || pieces.size() < 2) return result;
    // The last record line carries "CS" and the checksum; the checksum covers the lines
    // joined with CR LF.
    QByteArrayView& last = pieces[pieces.size() - 2];
    const qsizetype lastCs = last.indexOf(QByteArrayView("CS"));
    if (lastCs >= 0) last = last.first(lastCs);
    qint64 sum = 0;
    for (size_t i = 0; i + 1 < pieces.size(); ++i)
        sum += ChecksumValue(pieces[i]) + (i > 0 ? 23 : 0);
    result.Computed = QByteArray::number(sum);
    result.ChecksumOk = result.Received == result.Computed;
    pieces.pop_back();
    result.Lines = std::move(pieces);
    return result;
}
