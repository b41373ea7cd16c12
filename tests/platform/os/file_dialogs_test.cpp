// The file dialogs: the program's filters turned into Qt's, the real dialog
// with its Italian labels and the program's title, filter, extension and start
// folder (rendered to a picture), the program's own overwrite question, and
// the scripted dialogs the tests of windows use.
#include "platform/os/file_dialogs.h"
#include "platform/os/message_box.h"
#include "support/finestre_prova.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

TEST(FiltroFile, DalFormatoDelProgrammaAQuelloDiQt) {
    const std::pair<const char*, const char*> casi[] = {
        {"", ""},
        {"File Template di AutoCAD (*.Dwt)|*.Dwt",
         "File Template di AutoCAD (*.Dwt) (*.Dwt *.dwt *.DWT)"},
        {"Progetti AnuloCAD|*.anu", "Progetti AnuloCAD (*.anu *.ANU)"},
        {"Sorgenti (*.Mns)|*.Mns|Compilati (*.Mnc)|*.Mnc",
         "Sorgenti (*.Mns) (*.Mns *.mns *.MNS);;Compilati (*.Mnc) (*.Mnc *.mnc *.MNC)"},
        {"Immagini|*.bmp;*.gif", "Immagini (*.bmp *.BMP *.gif *.GIF)"},
        {"Tutti i file", "Tutti i file (*)"}, // a description without its pattern
    };
    for (const auto& [programma, qt] : casi)
        EXPECT_EQ(os::qtFilter(programma), qt) << programma;
}

TEST(DialoghiFileScriptati, RegistranoERispondono) {
    auto d = std::make_shared<os::ScriptedFileDialogs>();
    os::ScopedFileDialogs usa(d);
    d->choose("/home/u/progetti/prova.anu").cancel();
    os::FileDialogRequest r;
    r.title = "Salva progetto";
    r.defaultExtension = "anu";
    EXPECT_EQ(os::fileDialogs().saveFile(r), "/home/u/progetti/prova.anu");
    EXPECT_EQ(os::fileDialogs().openFile(r), ""); // Annulla
    ASSERT_EQ(d->asked().size(), 2u);
    EXPECT_EQ(d->asked()[0].kind, os::FileDialogKind::Save);
    EXPECT_EQ(d->asked()[1].kind, os::FileDialogKind::Open);
    EXPECT_EQ(d->asked()[0].request.defaultExtension, "anu");
    EXPECT_THROW(os::fileDialogs().chooseFolder(r), std::logic_error); // nothing scripted
}

namespace {

class DialogoQt : public testing::Test {
protected:
    void SetUp() override {
        prova::applicazioneQt();
        // A folder of its own: the tests of this group run side by side.
        dir = prova::cartellaVuota(std::string("dialoghi_file/") +
                                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::ofstream(dir / "Prova.Dwt") << "x";
        std::ofstream(dir / "esistente.anu") << "x";
    }
    std::filesystem::path dir;
    std::shared_ptr<os::ScriptedMessageBox> messaggi = std::make_shared<os::ScriptedMessageBox>();
    os::ScopedMessageBox usaMessaggi{messaggi};
};

// The name typed in the dialog's file name box, as the user would.
void scrivi(QFileDialog& d, const char* nome) {
    auto* campo = d.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(campo, nullptr);
    campo->setText(nome);
}

QString etichetta(QFileDialog& d, const char* nome) {
    auto* l = d.findChild<QLabel*>(nome);
    return l ? l->text() : QString();
}

} // namespace

TEST_F(DialogoQt, ApriConTitoloFiltroEEtichetteItaliane) {
    os::FileDialogRequest r;
    r.title = "Selezionare il file Template Dwt da utilizzare.";
    r.filter = "File Template di AutoCAD (*.Dwt)|*.Dwt";
    r.defaultExtension = "Dwt";
    r.initialFolder = (dir / "Prova.Dwt").string(); // a file: its folder
    bool visto = false;
    prova::quandoModale<QFileDialog>([&](QFileDialog& d) {
        // Whatever fails below, the dialog does not stay open.
        auto chiudi = qScopeGuard([&] { d.reject(); });
        visto = true;
        EXPECT_EQ(d.windowTitle().toStdString(), r.title);
        EXPECT_EQ(d.directory().absolutePath().toStdString(), dir.string());
        EXPECT_EQ(d.defaultSuffix(), "Dwt");
        EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(d.labelText(QFileDialog::LookIn), "Cerca in:");
        EXPECT_EQ(d.labelText(QFileDialog::FileName), "Nome file:");
        EXPECT_EQ(d.labelText(QFileDialog::FileType), "Tipo file:");
        EXPECT_EQ(d.labelText(QFileDialog::Accept), "Apri");
        EXPECT_EQ(d.labelText(QFileDialog::Reject), "Annulla");
        EXPECT_TRUE(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The filter shows as the program wrote it.
        auto* tipi = d.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(tipi, nullptr);
        EXPECT_EQ(tipi->currentText(), "File Template di AutoCAD (*.Dwt)");
        EXPECT_EQ(etichetta(d, "fileTypeLabel"), "Tipo file:");
        // The list fills in the background: the picture waits for the file.
        auto* elenco = d.findChild<QAbstractItemView*>("listView");
        ASSERT_NE(elenco, nullptr);
        for (int i = 0; i < 1000 && elenco->model()->rowCount(elenco->rootIndex()) == 0; ++i)
            QTest::qWait(10);
        EXPECT_EQ(elenco->model()->rowCount(elenco->rootIndex()), 1); // Prova.Dwt, not the .anu
        auto* dettagli = d.findChild<QAbstractItemView*>("treeView");
        ASSERT_NE(dettagli, nullptr);
        const QModelIndex riga = dettagli->model()->index(0, 2, dettagli->rootIndex());
        EXPECT_EQ(dettagli->model()->data(riga).toString(), "File DWT");
        EXPECT_EQ(dettagli->model()->headerData(1, Qt::Horizontal).toString(), "Dim.");
        d.setViewMode(QFileDialog::Detail);
        d.resize(640, 400);
        prova::salvaFinestra(d, "dialogo_apri_file");
        scrivi(d, "Prova.Dwt");
        chiudi.dismiss();
        static_cast<QDialog&>(d).accept(); // the dialog's own checks run
    });
    EXPECT_EQ(os::QtFileDialogs().openFile(r), (dir / "Prova.Dwt").string());
    EXPECT_TRUE(visto);
}

TEST_F(DialogoQt, SalvaChiedeInItalianoPrimaDiSostituire) {
    os::FileDialogRequest r;
    r.title = "Salva progetto AnuloCAD";
    r.filter = "Progetti AnuloCAD (*.anu)|*.anu";
    r.defaultExtension = "anu";
    r.initialFolder = dir.string();
    const QString esistente = QString::fromStdString((dir / "esistente.anu").string());
    const auto scegli = [&](QFileDialog& d) {
        EXPECT_EQ(d.labelText(QFileDialog::Accept), "Salva");
        scrivi(d, "esistente.anu");
        static_cast<QDialog&>(d).accept(); // the dialog's own checks run
    };
    // No: the dialog comes back, and Annulla there gives nothing.
    messaggi->answer(os::mb::No);
    prova::quandoModale<QFileDialog>([&](QFileDialog& d) {
        prova::quandoModale<QFileDialog>([](QFileDialog& di) { di.reject(); });
        scegli(d);
    });
    EXPECT_EQ(os::QtFileDialogs().saveFile(r), "");
    ASSERT_EQ(messaggi->shown().size(), 1u);
    EXPECT_NE(messaggi->shown()[0].text.find("esiste già"), std::string::npos);
    EXPECT_EQ(messaggi->shown()[0].title, " Richiesta");
    // Yes: the file is chosen.
    messaggi->answer(os::mb::Yes);
    prova::quandoModale<QFileDialog>(scegli);
    EXPECT_EQ(os::QtFileDialogs().saveFile(r), esistente.toStdString());
    // A name without extension gets the program's.
    prova::quandoModale<QFileDialog>([&](QFileDialog& d) {
        scrivi(d, "nuovo");
        static_cast<QDialog&>(d).accept(); // the dialog's own checks run
    });
    EXPECT_EQ(os::QtFileDialogs().saveFile(r), (dir / "nuovo.anu").string());
}
