// The host's prompts answered in the window: clicks after zoom and pan, object
// snaps, entity picks, window and crossing selection, typed input, Escape, and
// a disabled window that takes no clicks.
#include "prompt_finestra.h"

#include "disegno_prova.h"

#include "platform/host/host_window_state.h"

#include <cmath>
#include <numbers>
#include <optional>

using cad::ErroreHost;
using cad::Point;

// The test keeps its own model of the view, s pixels per drawing unit and the centre (cx, cy), and
// updates it beside each gesture. An error in the zoom or the pan therefore shows in the read-out
// and in the clicked point at the end.
TEST_F(FinestraPrompt, PuntoCliccatoDopoZoomEPan) {
    inquadra(50, 50, 100);
    const double W = vista().width(), H = vista().height();
    // The view after ZoomCenter: centre (50, 50), 100 units high.
    double s = H / 100, cx = 50, cy = 50;

    // One wheel notch at q zooms in, keeping the drawing point under q still.
    const QPoint q(static_cast<int>(W * 0.25), static_cast<int>(H * 0.3));
    // Screen y runs down and drawing y runs up, hence the minus for wy. At 30% of the height, q is
    // 20% of the height above the middle; with 100 units in view that is about 50 + 20 = 70.
    const double wx = cx + (q.x() - W / 2) / s, wy = cy - (q.y() - H / 2) / s;
    rotella(q, 120);
    s *= host::DrawingView::kWheelStep;
    // The same equation solved for the centre: with (wx, wy) still under q at the new scale, this
    // is where the middle of the view must lie. s has to be updated first.
    cx = wx - (q.x() - W / 2) / s;
    cy = wy + (q.y() - H / 2) / s;

    // A middle-button drag moves the drawing with the pointer.
    const QPoint da(400, 300), a(460, 260);
    QTest::mousePress(&vista(), Qt::MiddleButton, {}, da);
    QTest::mouseMove(&vista(), QPoint(430, 280));
    QTest::mouseMove(&vista(), a);
    QTest::mouseRelease(&vista(), Qt::MiddleButton, {}, a);
    // The drag goes 60 pixels right and 40 up, so the centre goes left by 60 / s and down by 40 /
    // s. The stop halfway must not change the total.
    cx -= (a.x() - da.x()) / s;
    cy += (a.y() - da.y()) / s;

    const QPoint clicSu(static_cast<int>(W * 0.7), static_cast<int>(H * 0.6));
    // The read-out follows the pointer in drawing units.
    QTest::mouseMove(&vista(), clicSu);
    // The read-out holds x, y and z. Being text it is compared to 1e-4, while the point returned
    // below must agree to 1e-9.
    const QStringList lettura = w->coordinates().text().split(", ");
    ASSERT_EQ(lettura.size(), 3);
    EXPECT_NEAR(lettura[0].toDouble(), cx + (clicSu.x() - W / 2) / s, 1e-4);
    EXPECT_NEAR(lettura[1].toDouble(), cy - (clicSu.y() - H / 2) / s, 1e-4);

    // The first lambda plays the user while the call in the second waits for an answer, and the
    // call's result comes back from conAzioni.
    const Point p =
        conAzioni([&] { clic(clicSu); }, [&] { return doc.Utility().GetPoint("Punto: "); });
    EXPECT_NEAR(p.x, cx + (clicSu.x() - W / 2) / s, 1e-9);
    EXPECT_NEAR(p.y, cy - (clicSu.y() - H / 2) / s, 1e-9);
    EXPECT_EQ(p.z, 0.0);
}

TEST_F(FinestraPrompt, SnapAllEstremoDiUnaLinea) {
    ms.AddLine({0, 0, 0}, {10, 5, 0});
    inquadra(5, 2.5, 20);
    // Five pixels from the endpoint (4 across, 3 up): near enough to snap, yet far enough to tell
    // a snapped point from a plain one.
    const QPoint vicino = schermo(10, 5) + QPoint(4, -3);
    const Point p =
        conAzioni([&] { clic(vicino); }, [&] { return doc.Utility().GetPoint("Punto: "); });
    // Compared exactly, because a snap gives the endpoint's own coordinates and not those of the
    // pixel clicked.
    EXPECT_EQ(p.x, 10.0);
    EXPECT_EQ(p.y, 5.0);

    // With the snaps switched off (F3) the click gives the point under the pointer.
    QTest::keyClick(&vista(), Qt::Key_F3);
    EXPECT_FALSE(vista().snapsOn());
    const Point q =
        conAzioni([&] { clic(vicino); }, [&] { return doc.Utility().GetPoint("Punto: "); });
    // With 20 units in view, five pixels are 100 / height units, for instance 0.125 in a view 800
    // pixels high, so 0.05 separates the plain point from the endpoint.
    EXPECT_GT(cad::distance(q, {10, 5, 0}), 0.05);
}

TEST_F(FinestraPrompt, ElasticoDalPuntoBase) {
    // Both entities stay clear of (0, 0) and (5, -4), where the picture is sampled below, so light
    // at the first point comes from the band and not from them.
    ms.AddLine({10, 6, 0}, {18, -4, 0});
    ms.AddCircle({-8, 8, 0}, 4);
    inquadra(0, 0, 40);
    const QPoint cursore = schermo(10, 6) + QPoint(3, 2);
    QImage vista1;
    conAzioni(
        [&] {
            QTest::mouseMove(&vista(), cursore);
            // The picture has to be taken before the click, which answers the prompt and ends the
            // rubber band.
            vista1 = vista().grab().toImage();
            w->grab().save(QString::fromStdString(cartellaArtefatti() + "/finestra_prompt.png"));
            clic(cursore);
        },
        [&] {
            return doc.Utility().GetPoint({-10, -6, 0}, "Secondo punto: ");
        });
    // The rubber band runs from the base point to the pointer: lit halfway.
    const QPoint meta = schermo(0, 0);
    bool acceso = false;
    // The pointer rests a few pixels off (10, 6), so the middle of the band may miss the origin by
    // a pixel or so; the neighbouring pixels are looked at too.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            acceso |= vista1.pixelColor(meta + QPoint(dx, dy)).lightness() > 150;
    EXPECT_TRUE(acceso);
    // Off the band, away from the crosshair, the background.
    EXPECT_LT(vista1.pixelColor(schermo(5, -4)).lightness(), 80);
}

TEST_F(FinestraPrompt, GetEntitySuUnCerchio) {
    cad::Circle c = ms.AddCircle({20, 10, 0}, 5);
    ms.AddLine({0, 0, 0}, {8, 0, 0});
    inquadra(20, 10, 30);
    // A click a couple of pixels off the circle's top picks it, and the point
    // comes back on the circle where it was clicked.
    const auto preso =
        conAzioni([&] { clic(schermo(20, 15) + QPoint(2, -2)); },
                  [&] { return doc.Utility().GetEntity("Seleziona la circonferenza: "); });
    ASSERT_TRUE(preso.entity.is<cad::Circle>());
    EXPECT_TRUE(preso.entity == c);
    // The click was off the circle, so a distance of exactly the radius shows that the point was
    // brought onto the curve. The looser checks below only place it near the top.
    EXPECT_NEAR(cad::distance(preso.point, {20, 10, 0}), 5.0, 1e-9);
    EXPECT_NEAR(preso.point.x, 20.0, 0.3);
    EXPECT_NEAR(preso.point.y, 15.0, 0.3);

    // A click on empty drawing fails the call.
    try {
        // The centre is 5 units from the circle's edge and far from the line, so the inside of a
        // circle does not count as the circle.
        conAzioni([&] { clic(schermo(20, 10)); },
                  [&] { return doc.Utility().GetEntity("Cerchio: "); });
        ADD_FAILURE() << "nessun oggetto sotto il punto, ma la chiamata è riuscita";
    } catch (const ErroreHost& e) {
        EXPECT_EQ(e.kind(), ErroreHost::Kind::NotFound);
    }
}

TEST_F(FinestraPrompt, SelezioneAFinestraEIntersezione) {
    // Against a box from (5, 5) to (30, 30): the first two lie wholly inside, aCavallo runs from x
    // = 25 to 45 and crosses the side at 30, and the circle at (60, 60) is outside. The frozen
    // line is inside too, but neither case may select it.
    cad::Entity dentroCerchio = ms.AddCircle({20, 20, 0}, 3);
    cad::Entity dentroLinea = ms.AddLine({10, 10, 0}, {15, 12, 0});
    cad::Entity aCavallo = ms.AddLine({25, 15, 0}, {45, 15, 0});
    ms.AddCircle({60, 60, 0}, 2);
    doc.Layers().Add("CONGELATO");
    cad::Entity congelata = ms.AddLine({12, 25, 0}, {14, 25, 0});
    congelata.Layer("CONGELATO");
    doc.Layers().Item("CONGELATO").Freeze(true);
    inquadra(35, 35, 80);

    struct Caso {
        const char* nome;
        Point primo, secondo; // corners, in the order clicked
        std::vector<cad::Entity> attese;
    };
    const Caso casi[] = {
        {"finestra, da sinistra a destra", {5, 5, 0}, {30, 30, 0}, {dentroCerchio, dentroLinea}},
        {"intersezione, da destra a sinistra",
         {30, 30, 0},
         {5, 5, 0},
         {dentroCerchio, dentroLinea, aCavallo}},
    };
    int n = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Both sets live in the same document, so each case gets a name of its own, SS1 and SS2.
        cad::SelectionSet s = doc.SelectionSets().Add("SS" + std::to_string(++n));
        conAzioni(
            [&] {
                // Both corners fall on empty drawing, so the clicks open and close a box instead
                // of picking an entity. Their order alone tells the window from the crossing.
                clic(schermo(c.primo.x, c.primo.y));
                clic(schermo(c.secondo.x, c.secondo.y));
                // The box does not end the selection, which goes on taking entities until Return.
                QTest::keyClick(&vista(), Qt::Key_Return);
            },
            [&] {
                s.SelectOnScreen();
                return 0;
            });
        auto trovate = s.entities();
        // The same count, with each expected entity found, leaves no room for an extra one such as
        // the frozen line.
        EXPECT_EQ(trovate.size(), c.attese.size());
        for (const auto& e : c.attese)
            EXPECT_NE(std::find(trovate.begin(), trovate.end(), e), trovate.end());
    }
}

TEST_F(FinestraPrompt, SelezionePerPuntiConAggiuntaETogliere) {
    cad::Entity a = ms.AddLine({0, 0, 0}, {10, 0, 0});
    cad::Entity b = ms.AddLine({0, 5, 0}, {10, 5, 0});
    inquadra(5, 2.5, 20);
    cad::SelectionSet s = doc.SelectionSets().Add("PUNTI");
    conAzioni(
        [&] {
            clic(schermo(5, 0));
            clic(schermo(5, 5));
            clic(schermo(5, 0), Qt::ShiftModifier); // Shift takes it out again
            QTest::mouseClick(&vista(), Qt::RightButton, {}, schermo(0, 10)); // right click ends
        },
        [&] {
            s.SelectOnScreen();
            return 0;
        });
    // Stops the test here if the set is empty, since the next line reads its first item.
    ASSERT_EQ(s.Count(), 1);
    EXPECT_TRUE(s.Item(0) == b);
    (void)a;
}

TEST_F(FinestraPrompt, EscapeAnnullaIlPrompt) {
    inquadra(0, 0, 50);
    struct Caso {
        const char* come;
        std::function<void()> annulla;
    };
    // Four ways to give up, with one outcome: the call fails as Cancelled. Return counts among
    // them when nothing was typed, though in an on-screen selection it closes the set normally.
    const Caso casi[] = {
        {"Esc nel disegno", [&] { QTest::keyClick(&vista(), Qt::Key_Escape); }},
        {"Esc sulla riga di comando",
         [&] { QTest::keyClick(w->commandLine().input(), Qt::Key_Escape); }},
        {"Escape inviato dal programma", [&] { doc.SendCommand("\x1b"); }},
        {"Invio senza risposta", [&] { QTest::keyClick(&vista(), Qt::Key_Return); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        try {
            conAzioni(c.annulla, [&] {
                return doc.Utility().GetPoint("Selezionare il punto centrale della rotatoria: ");
            });
            ADD_FAILURE() << "il prompt non è stato annullato";
        } catch (const ErroreHost& e) {
            EXPECT_EQ(e.kind(), ErroreHost::Kind::Cancelled);
        }
        // A cancelled prompt must leave no input pending, or the next case would start on top of
        // it.
        EXPECT_FALSE(w->input()->active());
        EXPECT_TRUE(w->commandLine().historyText().endsWith(
            "Selezionare il punto centrale della rotatoria: *Annulla*"));
    }
    // The window is ready for the next prompt.
    const Point p =
        conAzioni([&] { clic(schermo(3, 4)); }, [&] { return doc.Utility().GetPoint("Punto: "); });
    EXPECT_NEAR(p.x, 3, 0.2);
}

TEST_F(FinestraPrompt, FinestraDisabilitataIgnoraIClic) {
    inquadra(0, 0, 50);
    bool ancoraInAttesa = false;
    const Point p = conAzioni(
        [&] {
            host::enableHostWindow(false);
            // Were this click taken, the point would be (-10, -10); were the Escape below taken,
            // the call would fail as cancelled. Getting (10, 10) rules out both.
            clic(schermo(-10, -10));
            QTest::keyClick(&vista(), Qt::Key_Escape);
            // Read before the window is enabled again, because the last click ends the prompt.
            ancoraInAttesa = w->input()->active();
            host::enableHostWindow(true);
            clic(schermo(10, 10));
        },
        [&] { return doc.Utility().GetPoint("Punto: "); });
    EXPECT_TRUE(ancoraInAttesa);
    EXPECT_NEAR(p.x, 10, 0.2);
    EXPECT_NEAR(p.y, 10, 0.2);
}

TEST_F(FinestraPrompt, PuntiDigitatiSullaRigaDiComando) {
    inquadra(0, 0, 50);
    struct Caso {
        const char* digitato;
        std::optional<Point> base;
        std::optional<Point> cursore; // where the pointer rests while typing
        Point atteso;
        double tolleranza;
    };
    // A distance along the rubber band follows the pointer, which sits on a pixel.
    const Caso casi[] = {
        {"5", Point{10, 10, 0}, Point{10, 18, 0}, {10, 15, 0}, 0.05},
        {"12.5,-3", {}, {}, {12.5, -3, 0}, 1e-9},
        {"4<180", {}, {}, {-4, 0, 0}, 1e-9},
        {"@3,4", Point{10, 10, 0}, {}, {13, 14, 0}, 1e-9},
        {"@5<90", Point{10, 10, 0}, {}, {10, 15, 0}, 1e-9},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato);
        const Point p = conAzioni(
            [&] {
                // The pointer must be in place before the typing: a bare distance takes its
                // direction from the base to the pointer. From (10, 10) towards (10, 18), "5"
                // gives (10, 15).
                if (c.cursore) QTest::mouseMove(&vista(), schermo(c.cursore->x, c.cursore->y));
                digita(c.digitato);
            },
            [&] {
                return c.base ? doc.Utility().GetPoint(*c.base, "P: ")
                              : doc.Utility().GetPoint("P: ");
            });
        EXPECT_NEAR(p.x, c.atteso.x, c.tolleranza);
        EXPECT_NEAR(p.y, c.atteso.y, c.tolleranza);
        // A row with a pointer must have a base as well, since it is dereferenced here. Rounding
        // to a pixel may turn the direction slightly, but the typed length stays exact.
        if (c.cursore) {
            EXPECT_NEAR(cad::distance(p, *c.base), 5.0, 1e-9);
        }
    }
    // "@" without a base point counts from the last point given.
    const Point q =
        conAzioni([&] { digita("@1,1"); }, [&] { return doc.Utility().GetPoint("P: "); });
    // The last point is the one from the table's final row, (10, 15), so "@1,1" gives (11, 16).
    // Another row put at the end changes these numbers.
    EXPECT_NEAR(q.x, 11, 1e-9);
    EXPECT_NEAR(q.y, 16, 1e-9);
}

TEST_F(FinestraPrompt, DistanzeEAngoliDigitati) {
    inquadra(0, 0, 50);
    constexpr double kPi = std::numbers::pi;
    struct Caso {
        const char* digitato;
        bool angolo;
        double atteso;
    };
    // Answers are typed in degrees and returned in radians. The point (0, -2) lies straight below
    // the base and gives 3π/2, not -π/2.
    const Caso casi[] = {
        {"12.5", false, 12.5},  {"@3,4", false, 5}, // a point: its distance from the base
        {"90", true, kPi / 2},                      // degrees
        {"<45", true, kPi / 4}, {"0,-2", true, 3 * kPi / 2},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato);
        const double v =
            conAzioni([&] { digita(c.digitato); },
                      [&] {
                          return c.angolo ? doc.Utility().GetAngle({0, 0, 0}, "Angolo: ")
                                          : doc.Utility().GetDistance({0, 0, 0}, "Distanza: ");
                      });
        EXPECT_NEAR(v, c.atteso, 1e-9);
    }
}

TEST_F(FinestraPrompt, RispostaNonValidaRichiedeDiNuovo) {
    inquadra(0, 0, 50);
    const Point p = conAzioni(
        [&] {
            // A refused answer neither fails the call nor ends it: the prompt keeps waiting, and
            // only the third answer is returned.
            digita("abc");
            digita("7"); // a bare number is no point without a base point
            digita("1,2");
        },
        [&] { return doc.Utility().GetPoint("Primo punto asse ingresso 1: "); });
    EXPECT_EQ(p.x, 1.0);
    EXPECT_EQ(p.y, 2.0);
    EXPECT_TRUE(w->commandLine().historyText().contains("Primo punto asse ingresso 1: 1,2"));
}

TEST_F(FinestraPrompt, DistanzaEAngoloCliccando) {
    inquadra(0, 0, 50);
    // Without a base point the first click is the base and the second gives the value.
    const double d = conAzioni(
        [&] {
            clic(schermo(0, 0));
            // Left to a later turn of the event loop, so that the first click can be taken as the
            // base before this one arrives. The two points make a 3-4-5 triangle, hence the
            // distance 5.
            QTimer::singleShot(0, [&] { clic(schermo(3, 4)); });
        },
        [&] {
            return doc.Utility().GetDistance("Specificare diametro rotatoria (Primo punto): ");
        });
    EXPECT_NEAR(d, 5.0, 0.2);
    const double a =
        conAzioni([&] { clic(schermo(0, 10)); },
                  [&] {
                      return doc.Utility().GetAngle({0, 0, 0}, "Inserire punto di vista: ");
                  });
    // With the base given, one click is enough: (0, 10) is straight up from the origin, a quarter
    // turn. The tolerance covers the rounding of the click to a pixel.
    EXPECT_NEAR(a, std::numbers::pi / 2, 0.02);
}
