#pragma once
// Every window of the program opened with sample content, one at a time, for the tests that look
// at all of them (palette readability, clipped texts at a scale, the screenshots).
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "core/app/Session.h"

class QWidget;

class WindowGallery {
public:
    WindowGallery();
    ~WindowGallery();
    // The windows' names, as used for picture files ("main", "kommunikation", ...).
    std::vector<QString> Names() const;
    // Opens the named window, shown and filled; it stays open until the pointer goes.
    std::unique_ptr<QWidget> Open(const QString& name);

private:
    using Opener = std::function<std::unique_ptr<QWidget>()>;
    std::vector<std::pair<QString, Opener>> windows_;
    QTemporaryDir dir_;
    std::unique_ptr<QWidget> lender_;  // a window whose data the open one shows
    Session session_;
};
