#pragma once
// Settings held while the program runs, and the main window's stored view state.
#include <QString>
#include <QStringList>
#include <array>
#include <map>

struct AppSettings {
    QString Sprache = QStringLiteral("de");
    QString ServerAdresse = QStringLiteral("127.0.0.1");
    quint16 ServerPort = 21;
    QString IP;
    QString Port;
    int TimeOutTCP = 60;  // seconds, at least 60
    int TimeOutCOM = 20;  // seconds
    QString ComPort;
    QString KomAktiv = QStringLiteral("tcp");
    // A readout stops once it holds this many rows: far above any real log, it bounds what a
    // module that never stops sending can take (Config.ini [Readout] RowLimit).
    qint64 ReadoutRowLimit = 20'000'000;
    // Limits of the shadow-flicker compliance view: minutes a day, hours a calendar year.
    int NachweisTagesgrenze = 30;
    int NachweisJahresgrenze = 8;
};

inline constexpr int GridColumnCount = 16;

// The main window's state that Config.ini keeps: position, columns, markings, group-by box.
struct WindowSettings {
    int Left = 0;
    int Top = 0;
    int Width = 1000;
    int Height = 700;
    bool FullScreen = false;
    std::array<bool, GridColumnCount> Colums{};  // all false
    std::array<int, GridColumnCount> ColumsWidth = MakeWidths();
    std::map<QString, bool> RowColors;  // marking key -> on
    bool ErweiteterFilter = false;

    static std::array<int, GridColumnCount> MakeWidths() {
        std::array<int, GridColumnCount> w{};
        w.fill(80);
        return w;
    }
};

// The 39 keys of section RowColors in the order they are read and written.
const QStringList& RowColorKeys();
