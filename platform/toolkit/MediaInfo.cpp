/*
 * Answers how long a media file plays and how large its picture is by opening it afresh with
 * libavformat for each question. OpenedMedia does the opening and closing, and a null context from
 * it means the file could not be read, which both questions turn into zero. Which media object
 * callers get depends on a process-wide factory: while it is empty, the built-in reader is made.
 */
#include "platform/toolkit/MediaInfo.h"

#include "platform/files/FileStatus.h"
#include "platform/common/PathFunctions.h"
#include "platform/windows/ProcessState.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include <string>

namespace {

// The demuxers a media file may be read with: the containers of sound and video files.
constexpr const char* kContainerFormats =
    "mov,mp4,m4a,3gp,3g2,mj2,avi,flv,asf,mpeg,mpegts,matroska,webm,wav,mp3,ogg,aiff,au,aac,flac,w64";

// The file opened with its streams' information read; closed when it goes.
class OpenedMedia {
public:
    explicit OpenedMedia(const CString& path) {
        const CString local = is_protocol(path.GetString(), u"file") ? strip_file_colon(path.GetString()) : path;
        if (local.IsEmpty()) return;
        AVDictionary* options = nullptr;
        // Both lists must be in the options before the open, because the format is probed during
        // it; a file that matches no listed demuxer fails to open.
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        av_dict_set(&options, "format_whitelist", kContainerFormats, 0);
        // "file:" keeps a name with a colon in it from being taken for another protocol.
        const std::string url = "file:" + zynNativePath(local.GetString());
        const int opened = avformat_open_input(&context_, url.c_str(), nullptr, &options);
        // Entries the open did not use remain in the dictionary and belong to the caller, so it is
        // freed on success and failure alike.
        av_dict_free(&options);
        if (opened < 0) {
            context_ = nullptr;
            return;
        }
        // Set after the open, these limits bound the stream search below: about 1 MiB of data (1
        // << 20 bytes) and five seconds of media.
        context_->probesize = 1 << 20;
        context_->max_analyze_duration = 5 * AV_TIME_BASE;
        avformat_find_stream_info(context_, nullptr);
    }
    ~OpenedMedia() {
        if (context_) avformat_close_input(&context_);
    }
    OpenedMedia(const OpenedMedia&) = delete;
    OpenedMedia& operator=(const OpenedMedia&) = delete;

    AVFormatContext* get() const { return context_; }

private:
    AVFormatContext* context_ = nullptr;
};

ZynMediaModule::Factory& installedFactory() {
    static ZynMediaModule::Factory factory;
    return factory;
}

void resetFactory() { installedFactory() = nullptr; }

}  // namespace

double CZynAvMedia::duration(const CString& path) {
    OpenedMedia media(path);
    // AV_NOPTS_VALUE marks an unknown length; it is reported as 0, like an unreadable file.
    if (!media.get() || media.get()->duration == AV_NOPTS_VALUE || media.get()->duration <= 0) return 0;
    // The container's duration counts in units of 1 / AV_TIME_BASE second, so 2500000 becomes 2.5.
    return static_cast<double>(media.get()->duration) / AV_TIME_BASE;
}

CSize CZynAvMedia::size(const CString& path) {
    OpenedMedia media(path);
    if (!media.get()) return CSize(0, 0);
    // The first video stream with a positive width and height decides; later ones are not looked
    // at.
    for (unsigned i = 0; i < media.get()->nb_streams; ++i) {
        const AVStream* stream = media.get()->streams[i];
        const AVCodecParameters* codec = stream->codecpar;
        // A sound file's cover picture is no picture of the file.
        if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) continue;
        if (codec && codec->codec_type == AVMEDIA_TYPE_VIDEO && codec->width > 0 && codec->height > 0)
            return CSize(codec->width, codec->height);
    }
    return CSize(0, 0);
}

CZynMediaIF* ZynMediaModule::getMediaIF() {
    // An installed factory's answer is passed on as it is, null included; there is no falling back
    // to the built-in reader.
    const Factory& factory = installedFactory();
    if (factory) return factory();
    return new CZynAvMedia();
}

void ZynMediaModule::setFactory(Factory factory) {
    ZynProcessState::registerReset(&resetFactory);
    installedFactory() = std::move(factory);
}
