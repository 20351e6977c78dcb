#include "gui/widgets/GearAnimation.h"

#include <QDir>
#include <QFileInfo>
#include <QMovie>

#include "core/app/ProgramDir.h"

GearAnimation::GearAnimation(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("Animate"));
    setFixedSize(64, 64);
    setAlignment(Qt::AlignCenter);
    const QString path = FindFile();
    if (path.isEmpty()) return;
    auto* movie = new QMovie(path, QByteArray(), this);
    if (!movie->isValid()) {
        delete movie;
        return;
    }
    movie_ = movie;
    setMovie(movie_);
}

QString GearAnimation::FindFile() {
    return FindDataFile(QStringLiteral("Images/zahnrad.gif"));
}

bool GearAnimation::IsPlaying() const {
    return movie_ && movie_->state() == QMovie::Running;
}

void GearAnimation::Start() {
    if (movie_) movie_->start();
}

void GearAnimation::Stop() {
    if (movie_) movie_->stop();
}
