#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing the client need.
# Only packages that are missing are installed; safe to run again.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ cmake ninja-build ccache pkg-config git
  # Qt 6.4 and QML modules
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-websockets-dev qt6-httpserver-dev qt6-svg-dev qt6-multimedia-dev
  qt6-image-formats-plugins qt6-shadertools-dev libqt6opengl6-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtqml-workerscript
  qml6-module-qtqml qml6-module-qtqml-models
  qml6-module-qttest qml6-module-qtquick-shapes qml6-module-qtmultimedia
  # file dialogs: the desktop portal with a backend that draws them, and Qt Quick's
  # own dialogs where no portal answers
  xdg-desktop-portal xdg-desktop-portal-gtk qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel
  # the tray icon that shows a running local host
  qml6-module-qt-labs-platform
  # libraries
  qcoro-qt6-dev libsimdjson-dev libboost-json1.81-dev libssl-dev
  qtkeychain-qt6-dev libsecret-tools gnome-keyring dbus dbus-x11
  libfreetype-dev libqrencode-dev libzxing-dev libheif-dev libheif-examples libjpeg62-turbo-dev zlib1g-dev
  # chat: GitHub-flavoured markdown, vector animations, the emoji font and Unicode's emoji data
  libcmark-gfm-dev libcmark-gfm-extensions-dev cmark-gfm librlottie-dev fonts-noto-color-emoji unicode-data
  # the decorations' sticker typefaces (Klee One, LXGW WenKai, Dancing Script; SIL OFL 1.1)
  fonts-klee fonts-lxgw-wenkai fonts-dancingscript
  # sound: GStreamer backends for Qt Multimedia (AAC encoding in M4A is in -bad)
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  # direct file transfer over WebRTC: webrtcbin (with SCTP, in -bad) and libnice's ICE elements;
  # its network tests run peers in network namespaces (ip netns)
  libgstreamer1.0-dev libgstreamer-plugins-bad1.0-dev gstreamer1.0-nice iproute2
  # the WebRTC peers the transfer tests talk to (aiortc), the TURN relay between namespaces (coturn),
  # and DNS-SD for nearby devices: the daemon and its tools in namespaces, the dns_sd.h compat library
  python3-aiortc coturn avahi-daemon avahi-utils libavahi-compat-libdnssd-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth python3 python3-websockets sox fonts-noto-cjk fonts-dejavu-core tzdata
  # a loopback storage server (WebDAV PUT, limit_rate) and encoders of the sample files the tests sniff
  nginx-light imagemagick ffmpeg ghostscript file pngcheck
  # a second QR reader for the codes the client draws (the face-to-face transfer offer)
  zbar-tools
  # the image-card tests write their PNG fixtures and read the exported chunks with PIL
  python3-pil
  # the long-hall bench drives the real window by its accessible names and the X pointer
  at-spi2-core python3-pyatspi xdotool
  # fuzz targets (clang with libFuzzer), make lint's clang pass over the client (the macOS
  # build's compiler) and the system-call trace of the durable-write test
  clang-14 libclang-rt-14-dev strace
  # a private sound server with virtual devices for the real recording and playback tests
  pulseaudio pulseaudio-utils
  # the room's voice tests make their clips with gst-launch-1.0 (AAC from GStreamer's libav plugin)
  gstreamer1.0-tools gstreamer1.0-libav
  # desktop notifications in tests: a scripted notification server (python3-dbusmock), the real
  # dunst under Xvfb, and notify-send beside them
  python3-dbusmock dunst libnotify-bin
  # the JSON reader the token page's copied configuration is checked with
  jq
  # the oracles some tests compare with: node's JSON.stringify, and public SDKs from the npm registry
  nodejs
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# A node from elsewhere (nodesource) carries its own npm; Debian's node needs the npm package.
if ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
