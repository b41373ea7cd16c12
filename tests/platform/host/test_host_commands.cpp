// Host commands: the definitions files and their errors, the support path
// they are loaded from, the program's own file, and a command name typed on
// the host's command line.
#include "host_prova.h"

#include "platform/cad/host_error.h"
#include "platform/host/host_commands.h"
#include "platform/os/files.h"

namespace fs = std::filesystem;

// The text mixes comment marks, an empty line, extra blanks and a CRLF ending. The line for
// AnuloInfo gives that name with its letter case kept, the variable raised to USERI1 and the value
// 1, with the blanks and the carriage return gone.
TEST(ComandiHost, LeRigheDelFile) {
    host::HostCommands c;
    c.addText("; commento\n# altro commento\n\n  AnuloInfo =  useri1   1  \r\n"
              "Anulo_Prova-2=USERI2 -7\n",
              "prova.comandi");
    ASSERT_EQ(c.all().size(), 2u);
    const auto info = c.find("ANULOINFO");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, "AnuloInfo");
    EXPECT_EQ(info->variable, "USERI1");
    EXPECT_EQ(info->value, 1);
    // Lookup ignores letter case but needs the whole name: "anulo_prova-2" matches, while "Anulo",
    // a mere prefix of both names, finds nothing.
    EXPECT_EQ(c.find("anulo_prova-2")->value, -7);
    EXPECT_FALSE(c.find("Anulo"));
}

TEST(ComandiHost, UnaRigaSbagliataScartaIlFileEDiceQuale) {
    // Each bad line is paired with a fragment of the reason expected for it. The value 40000 is a
    // well-formed integer but lies above 32767, the top of a signed 16-bit one, so it is refused
    // with the same reason as "quattro".
    const std::pair<const char*, const char*> casi[] = {
        {"AnuloInfo USERI1 1", "manca il segno"},
        {"AnuloInfo = USERI1", "attesi una variabile e un valore"},
        {"AnuloInfo = USERI1 1 2", "attesi una variabile e un valore"},
        {"AnuloInfo = USERI1 quattro", "valore intero non valido"},
        {"AnuloInfo = USERI1 40000", "valore intero non valido"},
        {"Anulo Info = USERI1 1", "nome del comando non valido"},
        {" = USERI1 1", "nome del comando non valido"},
        {"AnuloInfo = USER;I1 1", "nome della variabile non valido"},
    };
    for (const auto& [riga, motivo] : casi) {
        SCOPED_TRACE(riga);
        host::HostCommands c;
        c.addText("AnuloPdf = USERI1 3\n", "primo");
        try {
            // The bad line comes second, after a good one. That fixes the "riga 2" expected in the
            // message, and it shows that a file is taken whole or not at all: AnuloOpzioni was
            // already parsed when the error came, yet must not be found.
            c.addText(std::string("AnuloOpzioni = USERI1 2\n") + riga + "\n", "secondo.comandi");
            ADD_FAILURE() << "accepted";
        } catch (const cad::ErroreHost& e) {
            EXPECT_NE(std::string(e.what()).find("\"secondo.comandi\", riga 2"), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(motivo), std::string::npos) << e.what();
        }
        // The earlier file stays; nothing of the bad one is kept.
        EXPECT_TRUE(c.find("AnuloPdf"));
        EXPECT_FALSE(c.find("AnuloOpzioni"));
    }
}

// Comune is defined as 1 in folder a and as 2 in folder b, so its final value tells the order in
// which the folders were read. Only names ending in .comandi count, which is why Ignorato must not
// appear.
TEST(ComandiHost, DalPercorsoDiSupportoInOrdine) {
    const fs::path dir = cartellaProva("comandi_host");
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    ASSERT_TRUE(os::writeFileAtomically((dir / "a" / "uno.comandi").string(),
                                        "Primo = USERI1 1\nComune = USERI1 1\n"));
    ASSERT_TRUE(
        os::writeFileAtomically((dir / "a" / "altro.txt").string(), "Ignorato = USERI1 9\n"));
    ASSERT_TRUE(
        os::writeFileAtomically((dir / "b" / "due.comandi").string(), "Comune = USERI1 2\n"));
    // A line without an equals sign. Its error is returned in the list and not thrown, so
    // due.comandi in the same folder still gets loaded.
    ASSERT_TRUE(os::writeFileAtomically((dir / "b" / "rotto.comandi").string(), "Rotto\n"));

    // The path holds empty entries, a blank before the last folder and a folder that does not
    // exist. The single error expected below belongs to rotto.comandi, so none of those three may
    // produce one.
    host::HostCommands c;
    const auto errori = c.loadFromSupportPath(
        host::splitSupportPath((dir / "a").string() + ";;" + (dir / "manca").string() + "; " +
                               (dir / "b").string() + ";"));
    EXPECT_TRUE(c.find("Primo"));
    EXPECT_FALSE(c.find("Ignorato"));
    EXPECT_EQ(c.find("Comune")->value, 2); // the later folder wins
    ASSERT_EQ(errori.size(), 1u);
    EXPECT_NE(errori[0].find("rotto.comandi"), std::string::npos);
}

// A file filling the size limit with distinct and repeated names: every
// command kept once, the later definition winning, found by any letter case.
TEST(ComandiHost, UnFileAlLimiteSiCaricaTutto) {
    const fs::path dir = cartellaProva("comandi_grandi");
    std::string testo;
    int righe = 0;
    while (true) {
        const std::string riga = "Comando" + std::to_string(righe % 40000) + " = USERI1 " +
                                 std::to_string(righe / 40000) + "\n";
        if (testo.size() + riga.size() > host::HostCommands::kMaxFileSize) break;
        testo += riga;
        ++righe;
    }
    // Guards the checks below: without lines from the second round, Comando0 would keep the value
    // 0 and nothing would have been redefined.
    ASSERT_GT(righe, 40000);
    const fs::path file = dir / "grande.comandi";
    ASSERT_TRUE(os::writeFileAtomically(file.string(), testo));
    host::HostCommands c;
    c.addFile(file.string());
    EXPECT_EQ(c.all().size(), 40000u);
    EXPECT_EQ(c.find("comando0")->value, 1);     // redefined further down
    EXPECT_EQ(c.find("COMANDO39999")->value, 0); // defined once
    // A redefinition changes the value in place. If it moved the command to the end, the entries
    // after it would shift and index 123 would hold another name.
    EXPECT_EQ(c.all()[123].name, "Comando123");  // in the order first met

    // One byte over the limit: refused, and said so in Italian.
    ASSERT_TRUE(os::writeFileAtomically(
        file.string(),
        testo + std::string(host::HostCommands::kMaxFileSize - testo.size() + 1, '\n')));
    // The padding is made of line ends only, which are valid as empty lines, so the size is the
    // one ground left for refusing the file. The whole message is compared, so a change in its
    // wording has to be made here too.
    try {
        c.addFile(file.string());
        ADD_FAILURE() << "accepted";
    } catch (const cad::ErroreHost& e) {
        EXPECT_EQ(std::string(e.what()), "Impossibile leggere il file dei comandi \"" +
                                             file.string() +
                                             "\": file troppo grande (più di 1 MiB)");
    }
}

TEST(ComandiHost, IlFileDelProgrammaHaGliUndiciComandi) {
    host::HostCommands c;
    c.addFile((installazione() / "Support" / "AnuloCAD 2014.comandi").string());
    const std::pair<const char*, int> attesi[] = {
        {"AnuloInserisci", 4},   {"AnuloModifica", 9},    {"AnuloRecupera", 10},
        {"AnuloRipristina", 10}, {"AnuloSegnaletica", 5}, {"AnuloComputo", 6},
        {"AnuloParticolari", 7}, {"AnuloVerifiche", 8},   {"AnuloInfo", 1},
        {"AnuloPdf", 3},         {"AnuloOpzioni", 2},
    };
    // The size check catches a command added to the file but not listed here; the loop catches one
    // that is missing or has another code. AnuloRecupera and AnuloRipristina share the code 10, so
    // a code does not identify a single command.
    EXPECT_EQ(c.all().size(), std::size(attesi));
    for (const auto& [nome, codice] : attesi) {
        SCOPED_TRACE(nome);
        const auto h = c.find(nome);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->variable, "USERI1");
        EXPECT_EQ(h->value, codice);
    }
}

TEST_F(FinestraHost, UnComandoScrittoSullaRigaDiComandoParte) {
    caricaComandi();
    app.Documents().Add();
    // The submit handler is called directly, without key events, with the text a user would have
    // typed.
    w->commandLine().onSubmit("anuloinserisci");
    EXPECT_EQ(ascolta->eventi, std::vector<std::string>{"SysVarChanged USERI1=4"});
    // The leading underscore, which AutoCAD uses to mark a global command name, is dropped before
    // the lookup.
    w->commandLine().onSubmit("_AnuloRecupera");
    EXPECT_EQ(ascolta->eventi.back(), "SysVarChanged USERI1=10");
    // An unknown name must leave the number of events at 2 and be reported in the history with the
    // spelling that was typed.
    w->commandLine().onSubmit("AnuloNessuno");
    EXPECT_EQ(ascolta->eventi.size(), 2u);
    EXPECT_NE(w->commandLine().historyText().indexOf("Comando sconosciuto \"AnuloNessuno\""), -1);
    // SendCommand from the program runs it the same way.
    app.ActiveDocument().SendCommand("\x1b"
                                     "AnuloInserisci ");
    // The event is checked only after synchronize(), which gives the window the chance to carry
    // out what the program sent.
    w->synchronize();
    EXPECT_EQ(ascolta->eventi.back(), "SysVarChanged USERI1=4");
    EXPECT_EQ(ascolta->eventi.size(), 3u);
}

TEST_F(FinestraHost, SenzaDisegniIlComandoNonParteEDicePerche) {
    // With the definitions loaded the name is known, so the missing drawing is the only thing that
    // can stop the command, and the history must give that reason and not an unknown command.
    caricaComandi();
    w->runMacro("^C^CAnuloInserisci ");
    EXPECT_TRUE(ascolta->eventi.empty());
    EXPECT_NE(w->commandLine().historyText().indexOf("Comando non eseguito: nessun disegno aperto"),
              -1)
        << w->commandLine().historyText().toStdString();
}
