#pragma once
// The turning gear of the progress windows: "Images/zahnrad.gif" from the data folders
// (FindDataFile), played in a loop. A missing or unplayable file leaves the
// control empty, without a message.
#include <QLabel>

class QMovie;

class GearAnimation : public QLabel {
    Q_OBJECT
public:
    explicit GearAnimation(QWidget* parent = nullptr);
    static QString FindFile();
    bool IsPlaying() const;
    void Start();
    void Stop();

private:
    QMovie* movie_ = nullptr;
};
