// The shared design state: the one roundabout being designed, modified or
// restored, held once for the whole process and reached through stato() from
// every subsystem. Fields keep the program's names; arrays per arm are indexed
// 1..7 by the arm number (slot 0 is never used) so the code reads as the
// program is described: stato().DatiRamo.LargIngresso[i].
//
// The project's texts (name, municipality, locality, toponyms) are not here:
// they live in the text boxes of page 1 of the wizard in use.
#pragma once

#include "platform/cad/application.h"
#include "platform/cad/document.h"
#include "platform/cad/entity.h"
#include "platform/cad/point.h"
#include "platform/cad/value.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {
class Toolbar;
}

namespace anulo {

class ProgettoRotonda;
class Classe_Eventi_Documento;
class Cls_QIX_2013;
class Registro;

// The kind of the host entry chosen: how its main window is recognised.
enum class TipoHost { Integrato, AutoCAD, BricsCAD };

// One value per arm, indexed 1..7.
template <class T> using PerRamo = std::array<T, 8>;

namespace rec {

struct Ambiente {
    std::string PercorsoApp; // installation folder, with a trailing separator
    std::string PercorsoExe;
    std::string FileDaAprire;
    std::string SeparatoreDecimale;
    std::string SeparatoreErrato;
    std::int16_t CodSeparatoreDecimale = 0; // 46 or 44
    double InizioAttesa = 0;
    std::string CartellaCAD;
    std::int16_t IndicePercorso = 0;
    std::shared_ptr<anulo::Registro> Registro; // created on first use: see RegistroAnulo()
};

struct DatiGenerali {
    std::int16_t NumRami = 0; // 3..7 once page 1 or a loader has set it
    std::string FileProgetto;
    std::shared_ptr<ProgettoRotonda> DatiRotonda; // created on first use: see DatiRotonda()
};

struct DatiAnello {
    cad::Point CentroRotatoria;
    double RaggioEsterno = 0;
    double LargCorsiaAnello = 0;
    double LargFasciaVal = 0;
    double LargBanchina = 0;
    std::int16_t NumeroCorsie = 0;
};

struct DatiRamo {
    PerRamo<std::string> NomeRamo{};
    PerRamo<double> LargIngresso{};
    PerRamo<double> LargAccesso{};
    PerRamo<double> LungSvasatura{};
    PerRamo<double> AngoloConflitto{};
    PerRamo<double> RaggioIngresso{};
    PerRamo<std::int16_t> CorsieIngresso{};
    PerRamo<double> LargUscita{};
    PerRamo<double> LargStradaUscita{};
    PerRamo<double> OffsetIsola{};
    PerRamo<double> RaggioSmussoIsola{};
    PerRamo<double> LargIsola{};
    PerRamo<double> RaggioUscita{};
    PerRamo<std::int16_t> CorsieUscita{};
    PerRamo<std::int16_t> RamoBeta{};
    PerRamo<double> AngoloBeta{};
    PerRamo<float> AngoloBetaFile{};
    PerRamo<cad::Value> AngoloAsseRamo{};
    PerRamo<bool> AsseModificato{};
    PerRamo<double> AsseX1{};
    PerRamo<double> AsseY1{};
    PerRamo<double> AsseX2{};
    PerRamo<double> AsseY2{};

    friend bool operator==(const DatiRamo&, const DatiRamo&) = default;
};

struct EntitaRamo {
    PerRamo<cad::Line> LineaAsseRamo{}; // no object: the arm has no axis yet
    PerRamo<cad::Text> TestoRamo{};
    PerRamo<cad::Text> TestoNomeRamo{};
    PerRamo<cad::Line> LineaRadialeRamo{};
    PerRamo<double> AngoloIngressoAnello{}; // radians
    PerRamo<double> AngoloUscitaAnello{};   // radians
    PerRamo<cad::Line> LineaBetaIngresso{};
    PerRamo<cad::Line> LineaBetaUscita{};
    PerRamo<cad::Arc> ArcoBetaIngresso{};
    PerRamo<cad::Arc> ArcoBetaUscita{};
};

struct EntitaAnello {
    cad::Circle CerchioEsterno;
    cad::Circle CerchioVisibilita;
    cad::Circle CerchioMezzeriaAnello;
};

// The current entity tag: (0) 1001 and the application name, (1) 1000 and the value.
struct XDataEntita {
    std::array<std::int16_t, 2> TipiXData{};
    std::array<cad::Value, 2> ValoriXData{};
};

struct XDataRotatoria {
    std::vector<std::int16_t> TipiXDataRotatoria; // empty: never allocated
    // No value: the empty VARIANT of program start; otherwise the record's values.
    std::optional<std::vector<cad::Value>> ValoriXDataRotatoria;
    std::int16_t UltimoIndiceXData = 0;
};

struct StatoComando {
    bool bNuovoProgetto = false;
    bool bAnteprima = false;
    bool bErroreRaccordo = false;
    bool bParametriErrati = false;
    bool bFineModifica = false;
    bool bCancellaTesti = false;
    bool bVerificaVisibilita = false;
    bool bModalitaModifica = false;
};

struct SelezioneRotatoria {
    std::optional<cad::Point> CentroSelezionato; // empty VARIANT until a pick
    bool bCerchioBAK = false;
    bool bRecupero = false;
    bool bErroreSelezione = false;
};

struct Geometria {
    double XPolare = 0;
    double YPolare = 0;
    cad::Point PuntoTangente1;
    cad::Point PuntoTangente2;
    cad::Point PuntoAsseA;
    cad::Point PuntoAsseB;
};

struct Contatori {
    std::int16_t Contatore = 0;
    cad::Value ContatoreVar;
};

struct Servizi {
    std::shared_ptr<Cls_QIX_2013> ClsQix; // created on first use: see ClsQix()
    std::int16_t Risposta = 0;
};

struct SessioneCAD {
    // The host-event listener (a Classe_Eventi) and the drawing's receiver,
    // created by the first attachment.
    std::shared_ptr<cad::ApplicationEvents> EventiAutoCAD;
    std::shared_ptr<Classe_Eventi_Documento> EventiDocumento;
    std::uint64_t hWndAutoCAD = 0;
    std::string TitoloAutoCAD;
    // Set by the host start from the chosen row of the host table: its kind and
    // its installation key, under which the quit gives the user's profile back.
    TipoHost TipoHostScelto = TipoHost::Integrato;
    std::string ChiaveHostScelto;
    std::optional<cad::Application> AcadApp; // no value: not attached
    cad::Document AcadDoc;                   // null: no drawing
    std::optional<cad::Application> AcadAppGlobale;
    cad::Layer LayerCorrente; // default: no layer saved
    std::shared_ptr<host::Toolbar> BarraAnulo; // the program's toolbar in the host, once made
};

} // namespace rec

struct StatoAnulo {
    rec::Ambiente Ambiente;
    rec::DatiGenerali DatiGenerali;
    rec::DatiAnello DatiAnello;
    rec::DatiRamo DatiRamo;
    rec::EntitaRamo EntitaRamo;
    rec::EntitaAnello EntitaAnello;
    rec::XDataEntita XDataEntita;
    rec::XDataRotatoria XDataRotatoria;
    rec::StatoComando StatoComando;
    rec::SelezioneRotatoria SelezioneRotatoria;
    rec::Geometria Geometria;
    rec::Contatori Contatori;
    rec::Servizi Servizi;
    rec::SessioneCAD SessioneCAD;
};

// The one state of the process.
StatoAnulo& stato();

// Everything empty, as when the process starts (0, "", false, no object).
void AzzeraStato();

// The start values the start-up window's load gives, in their order: decimal
// separators, bNuovoProgetto, bAnteprima, bErroreRaccordo, CodSeparatoreDecimale,
// the seven arm axes emptied, the tag's 1001 and "AnuloCAD". The paths are the
// start-up roles' own business.
void ImpostaValoriAvvio();

// The partial reset at the start of every new design, before the system drawing
// is brought in and the user's layer is saved. Nothing else is reset: ring,
// arms, drawing references and record keep their values until page 1 loads the
// default project.
void ReimpostaNuovoProgetto();

} // namespace anulo
