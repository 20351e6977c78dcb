#pragma once
// The turning gear of the progress windows: "Images/zahnrad.png" from the data folders
// (FindDataFile), scaled smoothly to the size shown (at the screen's pixel ratio) and turned
// anti-aliased. A missing or unreadable file leaves the control empty, without a message.
#include <QImage>
#include <QTimer>
#include <QWidget>

class GearAnimation : public QWidget {
    Q_OBJECT
public:
    explicit GearAnimation(QWidget* parent = nullptr);
    static QString FindFile();
    bool IsPlaying() const;
    void Start();
    void Stop();
    // The gear as drawn at the moment, at the widget's size and pixel ratio.
    QImage Frame() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Paint(QPainter& painter) const;
    const QImage& Scaled() const;

    QImage source_;
    mutable QImage scaled_;  // source_ at the shown size, made when first needed
    QTimer timer_;
    int angle_ = 0;  // degrees
};
