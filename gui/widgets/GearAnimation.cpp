/*
 * Draws a picture turned by an angle that a timer advances. The constructor loads the picture
 * once, and Start runs the timer only if that worked. paintEvent and Frame share Paint, so the
 * widget and the returned image show the same state. Stop leaves the angle alone, and the next
 * Start goes on from there.
 */
#include "gui/widgets/GearAnimation.h"

#include <QPainter>

#include "core/app/ProgramDir.h"

namespace {
// One tooth pitch of the 12-tooth gear in ten steps, as the wheel always turned.
constexpr int StepDegrees = 3;
// Three degrees every 80 ms make a full turn in 120 steps, about 9.6 seconds.
constexpr int StepMs = 80;
}  // namespace

GearAnimation::GearAnimation(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Animate"));
    setFixedSize(64, 64);
    timer_.setInterval(StepMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        angle_ = (angle_ + StepDegrees) % 360;
        update();
    });
    const QString path = FindFile();
    if (path.isEmpty()) return;
    QImage image(path);
    if (image.isNull()) return;
    source_ = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QString GearAnimation::FindFile() {
    return FindDataFile(QStringLiteral("Images/zahnrad.png"));
}

bool GearAnimation::IsPlaying() const {
    return timer_.isActive();
}

void GearAnimation::Start() {
    if (!source_.isNull()) timer_.start();
}

void GearAnimation::Stop() {
    timer_.stop();
}

const QImage& GearAnimation::Scaled() const {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // A screen with another pixel ratio makes the kept copy stale: at 1.5 the 64-pixel widget
    // needs 96 pixels.
    if (scaled_.size() != pixels || scaled_.devicePixelRatio() != ratio) {
        // Scaled down once with area averaging; turning it then needs only a smooth rotation.
        scaled_ = source_.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        scaled_.setDevicePixelRatio(ratio);
    }
    return scaled_;
}

void GearAnimation::Paint(QPainter& painter) const {
    if (source_.isNull()) return;
    const QImage& image = Scaled();
    const QSizeF shown = image.deviceIndependentSize();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The origin moves to the widget's centre before rotating, so the picture turns about its own
    // middle.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(angle_);
    painter.drawImage(QPointF(-shown.width() / 2, -shown.height() / 2), image);
}

void GearAnimation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Paint(painter);
}

QImage GearAnimation::Frame() const {
    const qreal ratio = devicePixelRatioF();
    QImage frame((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(ratio);
    // A new QImage starts with undefined pixels, so it is cleared before painting.
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    Paint(painter);
    return frame;
}
