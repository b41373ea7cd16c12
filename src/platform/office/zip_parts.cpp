/*
 * Moves whole zip archives between disk, memory and bytes with libzip. readZip turns each entry of
 * a file into a Part, in archive order; writeZip does the reverse in a memory buffer and returns
 * the finished bytes, so putting them on disk is left to the caller. Both throw OfficeError on
 * failure and rely on unique_ptr guards to release what they hold from libzip.
 */
#include "platform/office/zip_parts.h"

#include "platform/office/office_error.h"

#include <zip.h>

#include <memory>

namespace office {

std::vector<Part> readZip(const std::string& nativePath) {
    int err = 0;
    zip_t* za = zip_open(nativePath.c_str(), ZIP_RDONLY, &err);
    if (!za) throw OfficeError(kFileNotFound, "Impossibile leggere il modello " + nativePath);
    // Discarding closes the archive without writing, and also happens on each throw below.
    std::unique_ptr<zip_t, void (*)(zip_t*)> closer(za, zip_discard);
    std::vector<Part> parts;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0)
            throw OfficeError(kFileNotFound, "Modello danneggiato: " + nativePath);
        zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
        if (!f) throw OfficeError(kFileNotFound, "Modello danneggiato: " + nativePath);
        std::string data(static_cast<std::size_t>(st.size), '\0');
        const zip_int64_t got = zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        // A short read counts as damage: 480 bytes got for a stated size of 500 throws instead of
        // returning a truncated part.
        if (got < 0 || static_cast<zip_uint64_t>(got) != st.size)
            throw OfficeError(kFileNotFound, "Modello danneggiato: " + nativePath);
        parts.push_back({st.name, std::move(data)});
    }
    return parts;
}

std::string writeZip(const std::vector<Part>& parts) {
    const auto failure = [](const std::string& what) {
        return OfficeError(kFileAccess, "Impossibile comporre il documento (" + what + ")");
    };
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) throw failure("memoria");
    zip_source_keep(buffer); // read back after the archive is closed
    std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> release(buffer, zip_source_free);
    zip_t* za = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!za) throw failure("archivio");
    for (const Part& p : parts) {
        // The last 0 leaves the bytes owned by the Part: libzip reads them only in zip_close, so
        // parts must stay unchanged until then.
        zip_source_t* s = zip_source_buffer(za, p.content.data(), p.content.size(), 0);
        if (!s || zip_file_add(za, p.name.c_str(), s, ZIP_FL_ENC_UTF_8) < 0) {
            // libzip takes the source over only when zip_file_add succeeds.
            if (s) zip_source_free(s);
            zip_discard(za);
            throw failure(p.name);
        }
    }
    if (zip_close(za) != 0) {
        // A failed zip_close leaves the archive open, so it still has to be discarded.
        zip_discard(za);
        throw failure("chiusura");
    }
    zip_stat_t st;
    if (zip_source_stat(buffer, &st) != 0 || zip_source_open(buffer) != 0) throw failure("lettura");
    std::string byte(static_cast<std::size_t>(st.size), '\0');
    const zip_int64_t got = zip_source_read(buffer, byte.data(), st.size);
    zip_source_close(buffer);
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) throw failure("lettura");
    return byte;
}

} // namespace office
