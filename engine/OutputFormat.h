// Output formats and TV standards, as the indexes of the lists that offer
// them. The lists are never sorted, so these numbers are stored in option.ini.
#pragma once

enum OutputFormat : int {
    Avi = 0,
    Mpeg1 = 1,
    Mpeg2 = 2,
    DivX = 3,
    Xvid = 4,
    Vcd = 5,
    Svcd = 6,
    Dvd = 7,
    Wmv = 8,
    Asf = 9,
    // Appended after the ten classic formats, so stored indexes keep their meaning.
    Mp4H264 = 10,
    Mp4H265 = 11,
    WebmVp9 = 12,
    MkvAv1 = 13,
};

constexpr int LastOutputFormat = MkvAv1;

enum TvMode : int {
    Ntsc = 0,
    Pal = 1,
};

// Formats that share one quality list, one resolution table and one frame-rate
// list.
inline bool isAviGroup(int format) { return format == Avi || format == DivX || format == Xvid; }
inline bool isMpegGroup(int format) { return format == Mpeg1 || format == Mpeg2; }
// Size and frame rate of the disc formats follow the TV standard.
inline bool isDiscGroup(int format) { return format == Vcd || format == Svcd || format == Dvd; }
inline bool isWindowsMediaGroup(int format) { return format == Wmv || format == Asf; }
// Today's formats: constant-quality codecs, their own size and frame-rate
// lists, aspect and letterbox as in the AVI group.
inline bool isModernGroup(int format) { return format >= Mp4H264 && format <= MkvAv1; }
