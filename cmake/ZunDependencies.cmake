# Third-party libraries, all from Debian's packages (installed by scripts/setup).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(LibXml2 REQUIRED)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(UUID REQUIRED IMPORTED_TARGET uuid)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(LIBIDN REQUIRED IMPORTED_TARGET libidn)
# The tests, and the benchmark that starts the tests' XMPP servers (their
# tool checks report through GoogleTest).
if(ZUN_BUILD_TESTS OR ZUN_BUILD_BENCH)
  find_package(GTest REQUIRED)
endif()
if(ZUN_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
# Text drawn into pictures: cairo's FreeType back end and fontconfig's font look-up.
pkg_check_modules(CAIRO_FT REQUIRED IMPORTED_TARGET cairo-ft fontconfig freetype2)
# Text shaping (joining scripts, marks, emoji sequences): HarfBuzz, linked only
# by its plugin (src/Platform/Plugins/Shaping).
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(POPPLER_GLIB REQUIRED IMPORTED_TARGET poppler-glib)
# Audio and video (AAC recording, MP4/CAF demuxing, decoding, resampling, scaling):
# FFmpeg's libraries, used only in .cpp files under src/Platform (and by the
# media fixtures and benchmarks).
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswresample libswscale)
# Face detection: OpenCV's Haar cascades (libopencv-objdetect-dev, and the
# cascades of opencv-data), used only in src/Platform/CoreImage's .cpp files.
# Debian's module packages ship no pkg-config file, so the headers, libraries
# and cascade are found directly.
find_path(ZUN_OPENCV_INCLUDE_DIR opencv2/objdetect.hpp PATH_SUFFIXES opencv4 REQUIRED)
find_library(ZUN_OPENCV_OBJDETECT opencv_objdetect REQUIRED)
find_library(ZUN_OPENCV_IMGPROC opencv_imgproc REQUIRED)
find_library(ZUN_OPENCV_CORE opencv_core REQUIRED)
find_file(ZUN_FRONTAL_FACE_CASCADE haarcascade_frontalface_default.xml
          PATHS /usr/share/opencv4/haarcascades /usr/share/opencv/haarcascades NO_DEFAULT_PATH REQUIRED)
add_library(zun_opencv INTERFACE IMPORTED)
target_include_directories(zun_opencv SYSTEM INTERFACE "${ZUN_OPENCV_INCLUDE_DIR}")
target_link_libraries(zun_opencv INTERFACE "${ZUN_OPENCV_OBJDETECT}" "${ZUN_OPENCV_IMGPROC}" "${ZUN_OPENCV_CORE}")
