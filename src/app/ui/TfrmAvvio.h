#pragma once
#include <functional>
#include <QWidget>

class GradientWidget;
class LinkLabel;
class PictureButton;

// The start window: the hub from which the user creates an archive, opens the
// records of a condominium, exports a registry, reads the help and leaves.
class TfrmAvvio : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmAvvio(QWidget *parent = nullptr);

    QWidget *panContainer;
    GradientWidget *shpSfondo;
    PictureButton *imgTitolo;
    PictureButton *imgSottotitolo;
    PictureButton *imgCondominio;
    PictureButton *imgProprietari;
    PictureButton *imgRegistro;
    PictureButton *btnCondominio;
    PictureButton *btnProprietari;
    PictureButton *btnRegistro;
    PictureButton *imgSito;
    PictureButton *imgInfo;
    PictureButton *imgGuida;
    PictureButton *imgCopyright;
    PictureButton *imgStrumenti; // the archive tools
    PictureButton *imgCopia;     // backup copy and restore
    LinkLabel *lnkStrumenti;     // the tools' caption beside their icon
    LinkLabel *lnkCopia;         // the copies' caption beside their icon
    PictureButton *imgEsci;

public slots:
    void imgCondominioClick();
    void imgProprietariClick();
    void imgRegistroClick();
    void imgInfoClick();
    void imgCopyrightClick();
    void imgStrumentiClick();
    void imgCopiaClick();
    void imgGuidaClick();
    void imgSitoClick();
    void imgEsciClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    PictureButton *picture(const char *name, QRect geometry, std::function<QPixmap()> draw, bool clickable);
};

extern TfrmAvvio *frmAvvio;
