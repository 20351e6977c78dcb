#pragma once
// The result of an update check: "Update gefunden" asks whether to install the new version
// (Ja / Nein), "Kein Update" says that none was found (OK). A band with the maker's logo and
// web address on the left; white, modal, centred on its parent.
#include <QDialog>
#include <QString>

#include "core/app/TranslationTable.h"

class Session;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TUpdatesVorhandenForm : public QDialog {
    Q_OBJECT
public:
    static const QString KindKeinUpdate;      // "Kein Update"
    static const QString KindUpdateGefunden;  // "Update gefunden"

    TUpdatesVorhandenForm(Session& session, const QString& dialogKind, const QString& newVersion,
                          QWidget* parent);
    // "Ja", "Nein" or "Ok"; empty until a button was pressed.
    QString UserAnswer() const { return userAnswer_; }

private:
    QPushButton* NewButton(const char* name, const QString& answer);

    TranslationTable texts_{QStringLiteral("TUpdatesVorhandenForm")};
    QString userAnswer_;
    QLabel* labelUeberschrift_ = nullptr;
    QLabel* labelVersion_ = nullptr;
    QPlainTextEdit* memoStatus_ = nullptr;
    QPushButton* bitBtnJa_ = nullptr;
    QPushButton* bitBtnNein_ = nullptr;
    QPushButton* bitBtnOk_ = nullptr;
};
