#include "platform/office/zip_parts.h"

#include "platform/office/office_error.h"

#include <zip.h>

#include <memory>

namespace office {

std::vector<Part> readZip(const std::string& nativePath) {
    int codice = 0;
    zip_t* za = zip_open(nativePath.c_str(), ZIP_RDONLY, &codice);
    if (!za) throw OfficeError(kFileNotFound, "Impossibile leggere il modello " + nativePath);
    std::unique_ptr<zip_t, void (*)(zip_t*)> chiudi(za, zip_discard);
    std::vector<Part> parti;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0)
            throw OfficeError(kFileNotFound, "Modello danneggiato: " + nativePath);
        zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
        if (!f) throw OfficeError(kFileNotFound, "Modello danneggiato: " + nativePath);
        std::string dati(static_cast<std::size_t>(st.size), '\0');
        const zip_int64_t letti = zip_fread(f, dati.data(), st.size);
        zip_fclose(f);
        if (letti < 0 || static_cast<zip_uint64_t>(letti) != st.size)
            throw OfficeError(kFileNotFound, "Modello danneggiato: " + nativePath);
        parti.push_back({st.name, std::move(dati)});
    }
    return parti;
}

std::string writeZip(const std::vector<Part>& parts) {
    const auto fallito = [](const std::string& cosa) {
        return OfficeError(kFileAccess, "Impossibile comporre il documento (" + cosa + ")");
    };
    zip_error_t errore;
    zip_error_init(&errore);
    zip_source_t* memoria = zip_source_buffer_create(nullptr, 0, 0, &errore);
    if (!memoria) throw fallito("memoria");
    zip_source_keep(memoria); // read back after the archive is closed
    std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> libera(memoria, zip_source_free);
    zip_t* za = zip_open_from_source(memoria, ZIP_TRUNCATE, &errore);
    if (!za) throw fallito("archivio");
    for (const Part& p : parts) {
        zip_source_t* s = zip_source_buffer(za, p.content.data(), p.content.size(), 0);
        if (!s || zip_file_add(za, p.name.c_str(), s, ZIP_FL_ENC_UTF_8) < 0) {
            if (s) zip_source_free(s);
            zip_discard(za);
            throw fallito(p.name);
        }
    }
    if (zip_close(za) != 0) {
        zip_discard(za);
        throw fallito("chiusura");
    }
    zip_stat_t st;
    if (zip_source_stat(memoria, &st) != 0 || zip_source_open(memoria) != 0)
        throw fallito("lettura");
    std::string byte(static_cast<std::size_t>(st.size), '\0');
    const zip_int64_t letti = zip_source_read(memoria, byte.data(), st.size);
    zip_source_close(memoria);
    if (letti < 0 || static_cast<zip_uint64_t>(letti) != st.size) throw fallito("lettura");
    return byte;
}

} // namespace office
