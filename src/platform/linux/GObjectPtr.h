#pragma once

#include <glib-object.h>
#include <memory>

// Owns one reference to a GObject.
struct GObjectUnref {
    void operator()(gpointer object) const {
        if (object)
            g_object_unref(object);
    }
};
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Owns a GError.
struct GErrorFree {
    void operator()(GError* error) const { g_clear_error(&error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

// Owns a GKeyFile.
struct GKeyFileUnref {
    void operator()(GKeyFile* file) const { g_key_file_unref(file); }
};
using GKeyFilePtr = std::unique_ptr<GKeyFile, GKeyFileUnref>;
