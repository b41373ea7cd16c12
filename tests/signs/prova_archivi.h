// What the tests of the two library archives share: a drawing with scripted
// picks and answers (prova::ProvaSegnali), settings in a folder of the test's
// own, a copy of the installation's libraries that a test may change, the
// archive window come back modal after an insertion hidden again, and the
// drawing's blocks and their definitions.
#pragma once

#include "prova_segnali.h"

#include "data/schema_finestre.h"
#include "platform/cad/document_state.h"
#include "platform/os/locale.h"
#include "support/finestre_prova.h"

#include <QCoreApplication>
#include <QImage>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace prova {

class ProvaArchivi : public ProvaSegnali {
protected:
    void SetUp() override {
        ProvaSegnali::SetUp();
        const auto* t = testing::UnitTest::GetInstance()->current_test_info();
        cartella_ = cartellaVuota(std::string("archivi/") + t->test_suite_name() + "." + t->name());
        if (const char* v = std::getenv("ANULOCAD_CONFIG_DIR")) configurazione_ = v;
        setenv("ANULOCAD_CONFIG_DIR", (cartella_ / "config").c_str(), 1);
        anulo::ImpostaFinestraAvvio(0);
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setenv("ANULOCAD_CONFIG_DIR", configurazione_.c_str(), 1);
        ProvaSegnali::TearDown();
    }

    // A copy of the installation's drawings, pages and support files becomes
    // PercorsoApp; the test may add or remove library files in it.
    std::filesystem::path copiaInstallazione() {
        namespace fs = std::filesystem;
        const fs::path origine(cartellaInstallazione());
        const fs::path copia = cartella_ / "AnuloCAD";
        fs::create_directories(copia);
        for (const char* sotto : {"dwg", "Support", "Help"})
            fs::copy(origine / sotto, copia / sotto, fs::copy_options::recursive);
        anulo::stato().Ambiente.PercorsoApp = copia.string() + "/";
        return copia;
    }

    // The window comes back modal after each insertion (once the answer window
    // and the prompts are done): hidden again, it stays loaded.
    template <class W> class RitornoModale {
    public:
        RitornoModale() {
            QObject::connect(&timer_, &QTimer::timeout, [this] {
                auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
                if (!w || !w->isVisible()) return;
                ++volte_;
                w->hide();
            });
            timer_.start(5);
        }
        ~RitornoModale() { EXPECT_EQ(volte_, 1) << "la finestra non è tornata una volta sola"; }

    private:
        QTimer timer_;
        int volte_ = 0;
    };

    // Block references of model space whose name contains `parte`.
    std::vector<cad::BlockReference> blocchiCon(const std::string& parte) const {
        std::vector<cad::BlockReference> v;
        for (auto& b : blocchi())
            if (b.Name().find(parte) != std::string::npos) v.push_back(b);
        return v;
    }

    // Whether an entry of a library list can be read whole: its tool tip holds
    // its text, and the list scrolls far enough to bring the text's end into view.
    static testing::AssertionResult leggibileIntera(QListWidget& lista, QListWidgetItem& voce) {
        if (voce.toolTip() != voce.text())
            return testing::AssertionFailure() << "suggerimento \"" << voce.toolTip().toStdString()
                                               << "\" per \"" << voce.text().toStdString() << "\"";
        lista.scrollToItem(&voce);
        QScrollBar* barra = lista.horizontalScrollBar();
        barra->setValue(barra->maximum());
        const int fine = lista.visualItemRect(&voce).left() +
                         lista.fontMetrics().horizontalAdvance(voce.text());
        const int larghezza = lista.viewport()->width();
        barra->setValue(0);
        if (fine > larghezza)
            return testing::AssertionFailure()
                   << voce.text().toStdString() << ": finisce a " << fine << " px, la lista ne mostra "
                   << larghezza;
        return testing::AssertionSuccess();
    }

    // Pixels of the picture that are not the background.
    static int dipinti(const QImage& img, const QColor& sfondo) {
        int n = 0;
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2)
                if (img.pixelColor(x, y) != sfondo) ++n;
        return n;
    }

    std::filesystem::path cartella_;

private:
    std::string configurazione_;
};

// The tests of one archive window: a new one at each apri(), deleted at the end.
template <class W> class ProvaFinestraArchivio : public ProvaArchivi {
protected:
    void TearDown() override {
        delete finestra_.data();
        ProvaArchivi::TearDown();
    }
    W& apri() {
        finestra_ = new W;
        return *finestra_;
    }
    QPointer<W> finestra_;
};

} // namespace prova
