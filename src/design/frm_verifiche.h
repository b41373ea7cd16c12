// The checks window frmVERIFICHE of the host command "Verifiche D.M. 19.04.06"
// (command code 8): three panels (deflection, visibility, capacity and level
// of service) with the decree's figure or a presentation, an extract of the
// decree in a browser pane, and the decree, its table, the user guide and the
// capacity program's brochure. Modeless over the host; closing it gives the
// host window back.
#pragma once

#include <QDialog>

#include <string>

class QGroupBox;
class QLabel;
class QTextBrowser;

namespace anulo {

class frmVERIFICHE : public QDialog {
    Q_OBJECT

public:
    // The window, created on first use; "Chiudi" unloads it.
    static frmVERIFICHE& finestra();
    static frmVERIFICHE* caricata();

    void cmdDEFLESSIONE_Click();
    void cmdVISIBILITA_Click();
    void cmdCAPACITA_Click();
    void cdSuggerimento_Click();
    void cmDMpdf_Click();
    void cbINFOANULO_Click();
    void cbHelp_Click();

    // The file the browser pane shows (native path).
    const std::string& paginaMostrata() const { return pagina_; }

private:
    frmVERIFICHE();
    void apriPagina(const char* pagina);
    void caricaImmagine(QLabel& immagine, const char* file);
    void mostraPannello(int pannello);

    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QGroupBox* Frame3;
    QLabel* ImgDEFLESSIONE;
    QLabel* ImgVISIBILITA;
    QTextBrowser* WebBrowser1;
    std::string pagina_;
};

// Code 8 -> frmVERIFICHE over the host.
void RegistraComandoVerifiche();

} // namespace anulo
