// The sign library's file naming: "<category digit><description> - <reference>.dwg",
// the reference ending with the three digits of the road-code article. Every
// value the archive, the insertions and the count derive from a file name is
// worked out here, and the library folders are listed here.
#pragma once

#include <string>
#include <vector>

namespace anulo {

inline constexpr const char* kCartellaSegnali = "dwg\\segnali";
inline constexpr const char* kCartellaParticolari = "dwg\\particolari";
inline constexpr const char* kPaginaCodice = "Help\\DPR_16-12-1992_n.495.htm";

// The category of a file: its first character as a digit 1..7; 0 for any other
// (support symbols "9...", names that start with a letter).
int CategoriaFile(const std::string& nomeFile);

// The list entry: the file name less its first character and its extension
// (the last four characters).
std::string VoceLista(const std::string& nomeFile);

// PercorsoApp + "dwg\segnali\" + category + entry + ".dwg".
std::string PercorsoVoce(const std::string& percorsoApp, int categoria, const std::string& voce);

// "Art" and the entry's last three characters ("Art135").
std::string AncoraCodice(const std::string& voce);

// The block a file becomes once inserted: the file name less its extension.
std::string NomeBlocco(const std::string& nomeFile);

// A block name split at the first " - ": the description before, the reference
// after; a name without it is all description, with an empty reference.
std::string DescrizioneBlocco(const std::string& nome);
std::string RiferimentoBlocco(const std::string& nome);

// The drawings of a library folder (native path), in ascending name order:
// every regular file, hidden ones included, of the ".dxf" files that stand for
// the ".dwg" drawings the program names (a real DWG cannot be read).
std::vector<std::string> FileLibreria(const std::string& cartella);

// The entries of a category, in the order of the files.
std::vector<std::string> VociCategoria(const std::vector<std::string>& file, int categoria);

} // namespace anulo
