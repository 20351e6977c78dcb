#pragma once
// The module address list Adressliste.xml: one entry per module with IP, port and description.
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <Adressliste>
//     <Adresse IP="192.168.001.005" Port="8000" Beschreibung="Windpark S&quot;d"></Adresse>
//   </Adressliste>
//
// UTF-8, CR LF, one element per line; attribute values with the five XML entities.
#include <QByteArray>
#include <QList>
#include <QString>

struct TIPAdressen {
    QString IP;
    QString Port;
    QString Beschreibung;

    bool operator==(const TIPAdressen&) const = default;
};

class AddressList {
public:
    enum class SortMode { None, IP, Port, Beschreibung };

    static QString FileName() { return QStringLiteral("Adressliste.xml"); }

    // Reads the entries: the first "Adresse" element below the root and every element after it
    // beside it. False with a message when the file cannot be read, is not well-formed or is
    // larger or nested deeper than TXmlWrapper's limits.
    static bool Read(const QString& path, QList<TIPAdressen>& entries, QString* error = nullptr);
    static bool Parse(const QByteArray& bytes, QList<TIPAdressen>& entries,
                      QString* error = nullptr);
    static QByteArray Bytes(const QList<TIPAdressen>& entries);
    // Replaces the file as a whole through SafeFile: a failure (a full disk too) leaves the old
    // file as it was and returns false.
    static bool Write(const QString& path, const QList<TIPAdressen>& entries);
    // Writes the empty list when no file is there; false when it cannot be created.
    static bool CreateIfMissing(const QString& path);

    // IP and description by character code, ports as numbers (an empty or unreadable port
    // first); entries with equal keys keep their order.
    static void Sort(QList<TIPAdressen>& entries, SortMode mode);
};
