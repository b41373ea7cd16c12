// The folder picker AnuloDrive of the options dialog: a list of roots (Drive1:
// "/", the user's home and the mounted volumes) and the folders of the one
// chosen (Dir1). "&Applica" puts the folder shown, in lower case, into the
// support-path box it was opened for; "&Chiudi" changes nothing.
//   AnuloDrive picker(*PathAddizionali[i], &opzioni);  picker.mostraModale();
#pragma once

#include <QDialog>
#include <QTreeWidget>

#include <vector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace anulo {

// The roots the picker offers, in this order: "/", the user's home, then the
// volumes mounted under /media, /run/media and /mnt.
std::vector<QString> UnitaDisponibili();

// A folder list as the program's picker shows it: the folders from the root
// down to the folder shown, each inside the one before, then that folder's own
// folders. Choosing a line shows that folder.
class ElencoCartelle : public QTreeWidget {
public:
    explicit ElencoCartelle(QWidget* genitore = nullptr);
    const QString& path() const { return cartella_; }
    // Shows the folder; false (and nothing changes) when it cannot be read.
    bool setPath(const QString& cartella, const QString& radice = "/");

private:
    QString cartella_;
    QString radice_ = "/";
};

class AnuloDrive : public QDialog {
    Q_OBJECT

public:
    // `destinazione`: the support-path box the chosen folder goes to.
    explicit AnuloDrive(QLineEdit& destinazione, QWidget* proprietario = nullptr);

    // Modal, owned by the window it was made for; returns when closed.
    void mostraModale();

private:
    void unitaCambiata();
    void applica();

    QLineEdit& destinazione_;
    QGroupBox* Frame1;
    QComboBox* Drive1;
    ElencoCartelle* Dir1;
    QPushButton* BtnApplica;
    QPushButton* BtnChiudi;
};

} // namespace anulo
