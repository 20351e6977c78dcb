/*
 * Parses a base64 public key once at construction, then judges files against it. VerifyFile is the
 * entry: it splits the signature text into its parts, compares key ids, reads the file and passes
 * either its raw bytes or its hash to Check. Check needs a parsed key and an initialised
 * libsodium, both of which VerifyFile establishes first.
 */
#include "core/update/MinisignVerifier.h"

#include <sodium.h>

#include <QFile>
#include <QList>
#include <cstring>

namespace {

bool SodiumReady() {
    // sodium_init returns 1 when the library was already initialised, so only a negative value is
    // a failure. The static runs it once and keeps the answer.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The first line that is no comment, decoded; empty when it is not strict base64.
QByteArray DecodeLine(const QByteArray& line) {
    return QByteArray::fromBase64Encoding(line.trimmed(), QByteArray::AbortOnBase64DecodingErrors)
        .decoded;
}

QList<QByteArray> Lines(const QByteArray& text) {
    QList<QByteArray> lines;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        // Blank lines are dropped, so a final newline does not count towards the four lines of a
        // signature. Kept lines stay untrimmed, because spaces in the trusted comment are signed
        // too.
        if (!line.trimmed().isEmpty()) lines << line;
    }
    return lines;
}

}  // namespace

struct MinisignVerifier::Signature {
    bool prehashed = false;
    std::array<unsigned char, 8> keyId{};
    std::array<unsigned char, 64> bytes{};
    QByteArray trustedComment;
    std::array<unsigned char, 64> globalBytes{};
};

MinisignVerifier::MinisignVerifier(const QString& publicKey) {
    QByteArray line;
    for (const QByteArray& l : Lines(publicKey.toLatin1()))
        if (!l.startsWith("untrusted comment:")) {
            line = l;
            break;
        }
    const QByteArray raw = DecodeLine(line);
    // 42 bytes are 2 of algorithm, 8 of key id and 32 of key. Anything else leaves key_ empty,
    // which HasKey and VerifyFile report.
    if (raw.size() != 42 || raw[0] != 'E' || raw[1] != 'd') return;
    Key key;
    std::memcpy(key.id.data(), raw.constData() + 2, 8);
    std::memcpy(key.bytes.data(), raw.constData() + 10, 32);
    key_ = key;
}

std::optional<MinisignVerifier::Signature> MinisignVerifier::ParseSignature(
    const QByteArray& text) {
    const QList<QByteArray> lines = Lines(text);
    if (lines.size() != 4 || !lines[0].startsWith("untrusted comment:")) return std::nullopt;
    const QByteArray raw = DecodeLine(lines[1]);
    const QByteArray prefix = "trusted comment: ";
    // 74 bytes are 2 of algorithm, 8 of key id and 64 of signature. The size test comes first, so
    // the copies below stay in range.
    if (raw.size() != 74 || raw[0] != 'E' || (raw[1] != 'd' && raw[1] != 'D') ||
        !lines[2].startsWith(prefix))
        return std::nullopt;
    const QByteArray global = DecodeLine(lines[3]);
    if (global.size() != 64) return std::nullopt;
    Signature sig;
    sig.prehashed = raw[1] == 'D';
    std::memcpy(sig.keyId.data(), raw.constData() + 2, 8);
    std::memcpy(sig.bytes.data(), raw.constData() + 10, 64);
    sig.trustedComment = lines[2].mid(prefix.size());
    std::memcpy(sig.globalBytes.data(), global.constData(), 64);
    return sig;
}

MinisignVerifier::Result MinisignVerifier::Check(const Signature& sig, const unsigned char* message,
                                                 size_t size) const {
    if (crypto_sign_verify_detached(sig.bytes.data(), message, size, key_->bytes.data()) != 0)
        return Result::Invalid;
    // The trusted comment is signed together with the signature.
    QByteArray global(reinterpret_cast<const char*>(sig.bytes.data()), 64);
    // The order matters: 64 signature bytes, then the comment without its prefix.
    global += sig.trustedComment;
    if (crypto_sign_verify_detached(sig.globalBytes.data(),
                                    reinterpret_cast<const unsigned char*>(global.constData()),
                                    size_t(global.size()), key_->bytes.data()) != 0)
        return Result::Invalid;
    return Result::Valid;
}

MinisignVerifier::Result MinisignVerifier::VerifyFile(const QString& path,
                                                      const QByteArray& signature) const {
    if (!key_ || !SodiumReady()) return Result::BadKey;
    const auto sig = ParseSignature(signature);
    if (!sig) return Result::BadSignatureFile;
    if (sig->keyId != key_->id) return Result::OtherKey;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Result::Unreadable;
    if (!sig->prehashed) {
        const QByteArray data = file.readAll();
        // readAll returns whatever it got before an error, so only error() reveals a short read.
        if (file.error() != QFileDevice::NoError) return Result::Unreadable;
        return Check(*sig, reinterpret_cast<const unsigned char*>(data.constData()),
                     size_t(data.size()));
    }
    crypto_generichash_state state;
    // No key and the 64-byte maximum length give plain BLAKE2b-512.
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (;;) {
        // A file of 150000 bytes arrives as 65536, 65536 and 18928 bytes, then 0 ends the loop.
        const qint64 n = file.read(block.data(), block.size());
        if (n < 0) return Result::Unreadable;
        if (n == 0) break;
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(block.constData()),
                                  size_t(n));
    }
    unsigned char hash[crypto_generichash_BYTES_MAX];
    crypto_generichash_final(&state, hash, sizeof hash);
    return Check(*sig, hash, sizeof hash);
}
