#pragma once
// Every window of the program opened with sample content, one at a time, for the tests that look
// at all of them (accessible names, mnemonics, Tab order, palette readability, clipped texts at a
// scale, the screenshots).
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "core/app/Session.h"

class QWidget;

class WindowGallery {
public:
    // The windows show `language` ("de", "uk" or "dk"), the language of the gallery's session.
    explicit WindowGallery(const QString& language = QStringLiteral("de"));
    ~WindowGallery();
    // The windows' names, as used for picture files ("main", "kommunikation", ...).
    std::vector<QString> Names() const;
    // The names without those that show a window of an earlier name on another tab: each window
    // once.
    std::vector<QString> WindowNames() const;
    // Opens the named window, shown and filled; it stays open until the pointer goes.
    std::unique_ptr<QWidget> Open(const QString& name);

private:
    struct Entry {
        QString name;
        std::function<std::unique_ptr<QWidget>()> open;
        bool otherTab = false;  // the window of the entry before, on another tab
    };
    QTemporaryDir dir_;
    Session session_;
    std::unique_ptr<QWidget> lender_;  // a window whose data the open one shows
    std::vector<Entry> windows_;
};
