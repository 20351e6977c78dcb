#pragma once
// Checks a detached minisign signature (Ed25519, libsodium) of a file against one public key:
// the key id must match, the signature must hold for the file (hashed with BLAKE2b-512 for
// "ED" signatures, the plain file for the older "Ed" form) and the global signature for the
// trusted comment.
#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

class MinisignVerifier {
public:
    enum class Result { Valid, BadKey, BadSignatureFile, OtherKey, Invalid, Unreadable };

    // The public key as its base64 line ("RW..."); the two-line key file is taken as well.
    explicit MinisignVerifier(const QString& publicKey);
    bool HasKey() const { return key_.has_value(); }
    // `signature` is the text of the .minisig file.
    Result VerifyFile(const QString& path, const QByteArray& signature) const;

private:
    struct Key {
        std::array<unsigned char, 8> id;
        std::array<unsigned char, 32> bytes;
    };
    struct Signature;
    static std::optional<Signature> ParseSignature(const QByteArray& text);
    Result Check(const Signature& sig, const unsigned char* message, size_t size) const;

    std::optional<Key> key_;
};
