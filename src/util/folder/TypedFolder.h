#pragma once
// A folder the user typed or pasted, taken in its wide form. Read through the code page, a
// letter it lacks would come back as '?' or as a look-alike ("Lodz" for "Łódź"), which names
// another folder: instead the folder itself is made and named by its short form.
#include <windows.h>
#include "../../framework/AfxString.h"

class TypedFolder {
public:
    enum Outcome {
        kSpelled,    // the code page spells the text: folder is it as typed
        kShortened,  // folder is the full path, with short names where the code page lacks letters
        kNotMade,    // the folder did not exist and could not be made
        kUnnamed,    // it exists, but has no name this program can use (no short names there)
    };

    TypedFolder();
    ~TypedFolder();
    TypedFolder(const TypedFolder&) = delete;
    TypedFolder& operator=(const TypedFolder&) = delete;

    // typed: the text of the folder box; startFolder: where a relative folder starts. A folder
    // that does not exist yet is made (as the install would make it) before it is named; on
    // kNotMade and kUnnamed nothing made stays.
    Outcome Resolve(const wchar_t* typed, const char* startFolder, CString& folder);
    // Removes the folders Resolve made, innermost first, as far as they are still empty: an
    // install into them that failed leaves nothing behind.
    void RemoveMadeFolders();

private:
    bool MakeFolders();

    wchar_t* m_pPath;  // the full path, without a trailing backslash
    int m_nMade;       // how many of its innermost folders Resolve made
};
