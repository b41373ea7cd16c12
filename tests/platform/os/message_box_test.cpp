// Message boxes: the flag word, the scripted boxes of the tests and the real
// Qt dialog (offscreen).
#include "platform/os/message_box.h"
#include "support/finestre_prova.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace os;

TEST(MessageBoxFlags, RisposteEPulsantePredefinito) {
    struct Caso {
        int flags;
        // Compared in order, since the default button is counted along this list: DefaultButton2
        // on {Yes, No} gives No, while DefaultButton3 on {Ok, Cancel} finds no third entry and
        // falls back to the first, Ok.
        std::vector<int> risposte;
        int predefinita;
    };
    const Caso casi[] = {
        {0, {mb::Ok}, mb::Ok},
        {4112, {mb::Ok}, mb::Ok}, // system-modal critical
        {4144, {mb::Ok}, mb::Ok},
        {mb::YesNo | mb::Question, {mb::Yes, mb::No}, mb::Yes},
        {mb::YesNo | mb::Exclamation | mb::DefaultButton2 | mb::SystemModal,
         {mb::Yes, mb::No},
         mb::No},
        {mb::YesNoCancel | mb::DefaultButton3, {mb::Yes, mb::No, mb::Cancel}, mb::Cancel},
        {mb::OkCancel | mb::DefaultButton3, {mb::Ok, mb::Cancel}, mb::Ok}, // no third button
        {mb::RetryCancel, {mb::Retry, mb::Cancel}, mb::Retry},
        {mb::AbortRetryIgnore | mb::DefaultButton2, {mb::Abort, mb::Retry, mb::Ignore}, mb::Retry},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(mb::answersOf(c.flags), c.risposte);
        EXPECT_EQ(mb::defaultAnswerOf(c.flags), c.predefinita);
    }
    EXPECT_EQ(mb::iconOf(4112), mb::Critical);
    EXPECT_EQ(mb::iconOf(4148), mb::Exclamation);
    // Icon and modality are read independently from one flag word: 4148 yields Exclamation and is
    // system-modal, 48 is not.
    EXPECT_TRUE(mb::isSystemModal(4148));
    EXPECT_FALSE(mb::isSystemModal(48));
}

TEST(ScriptedMessageBox, RegistraERispondeDalCopione) {
    ScriptedMessageBox s;
    // Answers are queued and handed out in this order, one for each box that really asks
    // something.
    s.answer(mb::No).answer(mb::Yes);
    // A box with a single button returns Ok and leaves the queue alone, so the No scripted first
    // is still there for the next question.
    EXPECT_EQ(s.show("Salvato.", 4144, " Informazione"), mb::Ok); // takes no answer
    EXPECT_EQ(s.show("Continuare?", 4148, " Richiesta"), mb::No);
    EXPECT_EQ(s.show("Sicuro?", mb::YesNo, "AnuloCAD 2014"), mb::Yes);
    ASSERT_EQ(s.shown().size(), 3u);
    EXPECT_EQ(s.shown()[1].text, "Continuare?");
    EXPECT_EQ(s.shown()[1].flags, 4148);
    EXPECT_EQ(s.shown()[1].title, " Richiesta");
    // Three boxes were shown but only two answers scripted; zero left means both questions took
    // theirs.
    EXPECT_EQ(s.remaining(), 0u);

    // A question with no answer scripted, or an answer the box cannot give, is the test's fault.
    EXPECT_THROW(s.show("Ancora?", mb::YesNo, "t"), std::logic_error);
    // Cancel is not among the answers of a YesNo box, so the script is refused instead of
    // returning a value the real box could never give.
    s.answer(mb::Cancel);
    EXPECT_THROW(s.show("E ora?", mb::YesNo, "t"), std::logic_error);
}

TEST(ScriptedMessageBox, InstallatoPerUnAmbito) {
    auto s = std::make_shared<ScriptedMessageBox>();
    {
        ScopedMessageBox scope(s);
        messageBox().show("dentro", 0, "t");
        // Compares addresses: the scope must install this very object, not a copy, or the test
        // could not read back what was shown.
        EXPECT_EQ(&messageBox(), s.get());
    }
    EXPECT_NE(&messageBox(), s.get());
    // The test's own shared_ptr keeps the box and its record alive after the scope has ended.
    EXPECT_EQ(s->shown().size(), 1u);
}

namespace {

// Qt needs its application object before any widget exists, so each test of the real dialog calls
// this first.
QApplication& app() {
    return prova::applicazioneQt();
}

// Must be called before show, which returns only once the box has been answered. Each action
// therefore ends by closing the box itself, with a click or a key.
void quandoAperta(std::function<void(QMessageBox&)> agisci) {
    prova::quandoModale<QMessageBox>(std::move(agisci));
}

} // namespace

TEST(QtMessageBox, MostraTitoloTestoIconaEPulsanti) {
    app();
    QtMessageBox box;
    // Proves that the action ran; its expectations would otherwise be skipped without a word.
    bool visto = false;
    quandoAperta([&](QMessageBox& m) {
        visto = true;
        EXPECT_EQ(m.windowTitle(), " Richiesta");
        EXPECT_EQ(m.text(), "Cancellare la rotonda disegnata e passare a ANULO? ");
        EXPECT_EQ(m.icon(), QMessageBox::Question);
        ASSERT_EQ(m.buttons().size(), 2);
        EXPECT_NE(m.button(QMessageBox::Yes), nullptr);
        EXPECT_NE(m.button(QMessageBox::No), nullptr);
        // DefaultButton2 in the flags below selects the second button, No.
        EXPECT_EQ(m.defaultButton(), m.button(QMessageBox::No));
        EXPECT_EQ(m.button(QMessageBox::Yes)->text(), "Sì"); // Italian, as every text
        EXPECT_EQ(m.button(QMessageBox::No)->text(), "No");
        m.adjustSize();
        prova::salvaFinestra(m, "messaggio_domanda");
        EXPECT_TRUE(m.windowFlags() & Qt::WindowStaysOnTopHint); // system-modal
        EXPECT_EQ(m.windowModality(), Qt::ApplicationModal);
        // Clicks the button that is not the default, so the Yes returned must come from the click.
        m.button(QMessageBox::Yes)->click();
    });
    const int r =
        box.show("Cancellare la rotonda disegnata e passare a ANULO? ",
                 mb::YesNo | mb::Question | mb::DefaultButton2 | mb::SystemModal, " Richiesta");
    EXPECT_TRUE(visto);
    EXPECT_EQ(r, mb::Yes);
}

TEST(QtMessageBox, ErroreConSoloOK) {
    app();
    QtMessageBox box;
    quandoAperta([](QMessageBox& m) {
        EXPECT_EQ(m.icon(), QMessageBox::Critical);
        EXPECT_EQ(m.buttons().size(), 1);
        // These flags hold Critical without SystemModal, so the box must not be kept on top.
        EXPECT_FALSE(m.windowFlags() & Qt::WindowStaysOnTopHint);
        m.button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(box.show("Errore n° 002", mb::Critical, "AnuloCAD 2014"), mb::Ok);
}

TEST(QtMessageBox, EscSuUnaDomandaSiNoValeNo) {
    app();
    QtMessageBox box;
    // The flags name no default button, so Enter would mean Yes; No can only come from Esc,
    // although the box has no Cancel button.
    quandoAperta([](QMessageBox& m) { QTest::keyClick(&m, Qt::Key_Escape); });
    EXPECT_EQ(box.show("Procedere?", mb::YesNo | mb::Exclamation, " Attenzione"), mb::No);
}
