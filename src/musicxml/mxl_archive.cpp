// SPDX-License-Identifier: GPL-3.0-or-later
#include "musicxml/mxl_archive.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <memory>

namespace {

// More than any melody's score; a larger entry is refused before it is read.
constexpr zip_uint64_t kMostEntryBytes = 64u << 20;

// The archive is only read, so it is discarded rather than closed, which would be the call that
// writes changes back.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// The source reads from the caller's buffer without copying or freeing it, so the bytes must
// outlive the returned archive.
Archive openArchive(std::string_view bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        // The message is copied before zip_error_fini, which may release the text it points to.
        const std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw MusicXmlRefused("not a readable .mxl archive (" + why + ")");
    }
    // ZIP_CHECKCONS adds consistency checks and makes a mismatch an error at opening. On success
    // the archive owns the source; on failure it is still ours, which is why only that branch
    // frees it.
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive == nullptr) {
        zip_source_free(source);
        const std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw MusicXmlRefused("not a readable .mxl archive (" + why + ")");
    }
    zip_error_fini(&error);
    return Archive(archive);
}

std::string entryBytes(zip_t* archive, const std::string& name) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, name.c_str(), 0, &stat) != 0)
        throw MusicXmlRefused("the .mxl archive has no " + name);
    // The size is checked before the buffer is allocated from it. An entry whose size is unknown
    // is refused as well; the limit of 64 << 20 is 67108864 bytes.
    if ((stat.valid & ZIP_STAT_SIZE) == 0 || stat.size > kMostEntryBytes)
        throw MusicXmlRefused("the .mxl archive's " + name + " is larger than " + std::to_string(kMostEntryBytes) +
                              " bytes");
    zip_file_t* file = zip_fopen(archive, name.c_str(), 0);
    if (file == nullptr)
        throw MusicXmlRefused("the .mxl archive's " + name + " cannot be read (" +
                              zip_error_strerror(zip_get_error(archive)) + ")");
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
    // The error text belongs to the open entry, so it is copied before zip_fclose.
    const std::string why = read < 0 ? zip_error_strerror(zip_file_get_error(file)) : "";
    zip_fclose(file);
    // Fewer bytes than the directory promised count as damage too, though the library then gives
    // no reason and the message leaves the brackets out.
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size)
        throw MusicXmlRefused("the .mxl archive's " + name + " is damaged" + (why.empty() ? "" : " (" + why + ")"));
    return bytes;
}

// The node must not be null; the loops in rootFileOf() test that before they call.
bool named(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// The full path of the container's first root file of MusicXML.
std::string rootFileOf(const std::string& container) {
    const std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(
        xmlReadMemory(container.data(), static_cast<int>(container.size()), "container.xml", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    if (!doc)
        throw MusicXmlRefused("the .mxl archive's META-INF/container.xml is not well-formed XML");
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    for (const xmlNode* files = root ? root->children : nullptr; files != nullptr; files = files->next) {
        if (!named(files, "rootfiles"))
            continue;
        for (const xmlNode* file = files->children; file != nullptr; file = file->next) {
            if (!named(file, "rootfile"))
                continue;
            xmlChar* type = xmlGetProp(file, reinterpret_cast<const xmlChar*>("media-type"));
            // A root file without a media type is taken as a score. One with a type must mention
            // musicxml, so a PDF listed beside the score is passed over.
            const bool score =
                type == nullptr ||
                std::string_view(reinterpret_cast<const char*>(type)).find("musicxml") != std::string_view::npos;
            // Released only now, because the string_view above looks into this memory.
            xmlFree(type);
            xmlChar* path = xmlGetProp(file, reinterpret_cast<const xmlChar*>("full-path"));
            const std::string fullPath = path ? reinterpret_cast<const char*>(path) : "";
            xmlFree(path);
            // A file without a path does not end the search; the next one may still be usable.
            if (score && !fullPath.empty())
                return fullPath;
        }
    }
    throw MusicXmlRefused("the .mxl archive's META-INF/container.xml names no score");
}

// The size test comes first, as the subtraction would wrap round for a text shorter than the
// ending.
bool endsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// substr stops at the end of the data, so fewer than four bytes simply compare unequal.
bool looksLikeZip(std::string_view bytes) {
    return bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4);
}

std::string musicXmlFromArchive(std::string_view bytes) {
    const Archive archive = openArchive(bytes);
    // The container decides when there is one: its XML gives the path, and that entry is the
    // score. If the named entry is missing, entryBytes() throws and the search below is not tried.
    if (zip_name_locate(archive.get(), "META-INF/container.xml", 0) >= 0)
        return entryBytes(archive.get(), rootFileOf(entryBytes(archive.get(), "META-INF/container.xml")));
    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
        const std::string entry = name ? name : "";
        // Without a container the first entry in archive order with a fitting ending is taken. The
        // rfind from position 0 is a prefix test that keeps out the archive's own META-INF files,
        // which can end in .xml too.
        if (entry.rfind("META-INF/", 0) != 0 && (endsWith(entry, ".musicxml") || endsWith(entry, ".xml")))
            return entryBytes(archive.get(), entry);
    }
    throw MusicXmlRefused("the .mxl archive holds no MusicXML score");
}
