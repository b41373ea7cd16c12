/*
 * Lets the user pick a folder by walking down from a root, and writes the choice into the text box
 * the dialog was given. ElencoCartelle keeps the folder shown and its root, and rebuilds its rows
 * through setPath() whenever a row is chosen. AnuloDrive calls the same setPath() when it opens
 * and when another root is selected, so the list and its stored path change together. Nothing
 * reaches the destination box until applica() runs.
 */
#include "avvio/anulo_drive.h"

#include "avvio/controlli.h"
#include "data/schema_finestre.h"
#include "platform/os/paths.h"
#include "platform/os/qt_windows.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace anulo {

namespace {

// 5400 x 4800 twips.
constexpr int kLarghezza = 360;
// At 15 twips to the pixel, 5400 / 15 = 360 and 4800 / 15 = 320.
constexpr int kAltezza = 320;

// The slash added to the root keeps a match on whole folder names: "/mnt/dati2" is not under
// "/mnt/dati". The root "/" is treated apart because adding a slash would give "//", which no
// clean path starts with.
bool sotto(const QString& percorso, const QString& radice) {
    if (radice == "/") return percorso.startsWith('/');
    return percorso == radice || percorso.startsWith(radice + '/');
}

// The folder itself when it exists, else the nearest folder above it that does.
QString cartellaEsistente(QString p) {
    // Climbs one level at a time. The path of "/" is "/" itself, so meeting the same path twice
    // means the top is reached and the loop must end. An empty path gives the home folder.
    while (!p.isEmpty() && !QFileInfo(p).isDir()) {
        const QString su = QFileInfo(p).path();
        if (su == p) return "/";
        p = su;
    }
    return p.isEmpty() ? QDir::homePath() : p;
}

} // namespace

std::vector<QString> UnitaDisponibili() {
    std::vector<QString> unita{"/", QDir::cleanPath(QDir::homePath())};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const QString r = QDir::cleanPath(v.rootPath());
        const bool volume =
            r.startsWith("/media/") || r.startsWith("/run/media/") || r.startsWith("/mnt/");
        // The search skips a volume already listed, for example when the home folder is itself a
        // mount point under /mnt. It works by plain comparison because both sides have gone
        // through cleanPath().
        if (volume && v.isValid() && v.isReady() &&
            std::find(unita.begin(), unita.end(), r) == unita.end())
            unita.push_back(r);
    }
    return unita;
}

// Rows cannot be folded by the user. Each row carries its full path in UserRole, since its text is
// in general just the last name, and choosing it passes that path to setPath() with the current
// root.
ElencoCartelle::ElencoCartelle(QWidget* genitore) : QTreeWidget(genitore) {
    setObjectName("Dir1");
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(14);
    const auto scelta = [this](QTreeWidgetItem* i) {
        setPath(i->data(0, Qt::UserRole).toString(), radice_);
    };
    connect(this, &QTreeWidget::itemClicked, this, scelta);
    connect(this, &QTreeWidget::itemActivated, this, scelta);
}

bool ElencoCartelle::setPath(const QString& cartella, const QString& radice) {
    const QString c = QDir::cleanPath(cartella);
    const QDir dir(c);
    // Checked before the fields or the rows are touched, so a refused folder leaves the list as it
    // was.
    if (c.isEmpty() || !dir.exists() || !dir.isReadable()) return false;
    // A folder outside the given root is shown from "/" instead: "/home/x" with the root "/mnt/d"
    // would otherwise have no chain leading to it.
    const QString r = sotto(c, radice) ? radice : QString("/");
    cartella_ = c;
    radice_ = r;

    // The chain from the root down.
    QStringList catena{c};
    // Climbs from the folder to the root, putting each parent in front. For "/mnt/d/a/b" on the
    // root "/mnt/d" the chain becomes "/mnt/d", "/mnt/d/a", "/mnt/d/a/b".
    for (QString p = c; p != r && p != "/";) {
        p = QFileInfo(p).path();
        catena.prepend(p);
    }
    clear();
    QTreeWidgetItem* sopra = nullptr;
    const QIcon aperta = style()->standardIcon(QStyle::SP_DirOpenIcon);
    for (const QString& p : catena) {
        auto* riga = sopra ? new QTreeWidgetItem(sopra) : new QTreeWidgetItem(this);
        // The top row shows its whole path, because the file name of "/" is empty.
        riga->setText(0, sopra ? QFileInfo(p).fileName() : p);
        riga->setData(0, Qt::UserRole, p);
        riga->setIcon(0, aperta);
        riga->setExpanded(true);
        sopra = riga;
    }
    setCurrentItem(sopra);
    const QIcon chiusa = style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (const QString& f :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* riga = new QTreeWidgetItem(sopra);
        riga->setText(0, f);
        riga->setData(0, Qt::UserRole, dir.filePath(f));
        riga->setIcon(0, chiusa);
    }
    sopra->setExpanded(true);
    scrollToItem(sopra);
    return true;
}

AnuloDrive::AnuloDrive(QLineEdit& destinazione, QWidget* proprietario)
    : QDialog(proprietario), destinazione_(destinazione) {
    setObjectName("AnuloDrive");
    setWindowTitle("Selezionare il percorso");
    setFixedSize(kLarghezza, kAltezza);

    Frame1 = conNome(new QGroupBox(" Unita' e cartelle selezionabili "), "Frame1");
    Drive1 = conNome(new QComboBox, "Drive1");
    for (const QString& u : UnitaDisponibili())
        Drive1->addItem(u);
    Dir1 = new ElencoCartelle(Frame1);
    auto* cornice = new QVBoxLayout(Frame1);
    cornice->addWidget(Drive1);
    cornice->addWidget(Dir1, 1);

    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(Frame1, 1);
    tutto->addLayout(PulsantiApplicaChiudi(BtnApplica, BtnChiudi));

    // Loading: the folder the box holds, on the root it lies on. A folder that
    // is gone shows the nearest one above it that is still there; letter case
    // is found again on disk (the box holds it in lower case).
    const QString testo = destinazione_.text().trimmed();
    const QString cartella =
        testo.isEmpty()
            ? QDir::homePath()
            : cartellaEsistente(QString::fromStdString(os::nativePath(testo.toStdString(), "/")));
    // Picks the longest root that contains the folder. "/home/x/disegni" lies under both "/" and
    // "/home/x", and the second wins. Index 0 is a valid start because the first root is "/".
    int scelta = 0;
    for (int i = 0; i < Drive1->count(); ++i)
        if (sotto(cartella, Drive1->itemText(i)) &&
            Drive1->itemText(i).size() >= Drive1->itemText(scelta).size())
            scelta = i;
    // Set before the signal is connected: otherwise this selection would call unitaCambiata(),
    // which shows the root itself instead of the folder within it.
    Drive1->setCurrentIndex(scelta);
    Dir1->setPath(cartella, Drive1->currentText());
    connect(Drive1, &QComboBox::currentIndexChanged, this, &AnuloDrive::unitaCambiata);
    connect(BtnApplica, &QPushButton::clicked, this, &AnuloDrive::applica);
    connect(BtnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    // Topmost at the end of loading, before it is shown.
    OnTop(os::handleOf(*this), true);
}

void AnuloDrive::mostraModale() {
    MostraModale(os::handleOf(*this), parentWidget() ? os::handleOf(*parentWidget()) : 0);
}

void AnuloDrive::unitaCambiata() {
    // A root that cannot be read leaves the list where it was.
    Dir1->setPath(Drive1->currentText(), Drive1->currentText());
}

void AnuloDrive::applica() {
    // path() is the last folder that could be shown, so a root that failed to open is not written
    // even though Drive1 displays it.
    destinazione_.setText(Dir1->path().trimmed().toLower());
    accept();
}

} // namespace anulo
