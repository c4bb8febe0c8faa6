#pragma once
#include "base/HelpTopics.h"

#include <QWidget>

class PictureButton;
class QLabel;
class QListWidget;

// What the two archive choosers share: the sorted list of the archives in
// the program folder, the count line, opening and deleting. The records
// chooser and the registry chooser differ only in what Apri does and where
// closing leads.
class ArchiveChooser : public QWidget
{
    Q_OBJECT
public:
    explicit ArchiveChooser(const QString &caption, const QString &bannerTitle, QWidget *parent = nullptr);

    QListWidget *lstFiles;
    QLabel *lblCreati;
    QString lblFile; // the program folder while listing; the chosen archive during Apri and Elimina
    PictureButton *btnApri;
    PictureButton *btnElimina;
    PictureButton *btnAnnulla;
    PictureButton *imgGuida;
    PictureButton *icoIstruzioni;

public slots:
    void btnApriClick();
    void btnEliminaClick();
    void btnAnnullaClick();
    void imgGuidaClick();

protected:
    // Runs the listing; the records chooser also resets its marker.
    virtual void Elenca();
    // Apri's last step, once lblFile holds the chosen archive.
    virtual void ApriScelto() = 0;
    // The help topic of the window.
    virtual HelpTopic Argomento() const = 0;

    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_container;
};
