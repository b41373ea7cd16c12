// The pictures of the start-up window, the about box and the splash: their file
// names in the installation's "Image" folder and the size of the control that
// shows each. The build draws every picture at exactly this size
// (tools/genera_immagini.cpp), so a window that sizes its control from here
// shows it pixel for pixel.
#pragma once

#include <string>

class QLabel;

namespace anulo::immagini {

constexpr int kTwipsPerPixel = 15;

struct Immagine {
    const char* file; // in Image/
    int larghezza;    // twips
    int altezza;      // twips
    constexpr int larghezzaPx() const { return larghezza / kTwipsPerPixel; }
    constexpr int altezzaPx() const { return altezza / kTwipsPerPixel; }
};

// Product picture: Image1 of the start-up window, of the about box and of the splash.
constexpr Immagine kProdotto{"prodotto.png", 2880, 2880};
// Producer logo: Image2 of the about box's producer panel.
constexpr Immagine kProduttore{"produttore.png", 1440, 1440};
// Background of the splash AnuloSplashScreen2014 (the whole window).
constexpr Immagine kSplash{"splash2014.png", 7200, 4800};
// Background of the second splash AnuloSplashScreen (the whole window): it
// carries the product's name itself, the window having no heading.
constexpr Immagine kSplashScreen{"splash.png", 7200, 4800};

// Picture buttons of the start-up window, in its lower row.
constexpr Immagine kAvvia{"avvia.png", 1440, 960};                  // Image2
constexpr Immagine kChiudi{"chiudi.png", 1440, 960};                // Image3
constexpr Immagine kOpzioniApri{"opzioni_apri.png", 1440, 960};     // img_apri
constexpr Immagine kOpzioniChiudi{"opzioni_chiudi.png", 1440, 960}; // img_chiudi

// Picture buttons of FrameOpzioni (the frame from 7680 twips to the 9300 edge).
constexpr Immagine kInfo{"info.png", 1200, 720};             // Image9
constexpr Immagine kRipristina{"ripristina.png", 1200, 720}; // Image8
constexpr Immagine kPreferenze{"preferenze.png", 1200, 720}; // Image7
constexpr Immagine kRete{"rete.png", 1200, 720};             // Image6
constexpr Immagine kManuale{"manuale.png", 1200, 720};       // Image5

constexpr Immagine kTutte[] = {
    kProdotto,      kProduttore, kSplash,     kSplashScreen, kAvvia, kChiudi, kOpzioniApri,
    kOpzioniChiudi, kInfo,       kRipristina, kPreferenze,   kRete,  kManuale};

// The picture's file in the installation folder's "Image" (native path).
std::string PercorsoImmagine(const Immagine& i);
// The label shows the picture at its own size and takes exactly that size.
void MostraImmagine(QLabel& etichetta, const Immagine& i);

} // namespace anulo::immagini
