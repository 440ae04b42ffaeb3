#pragma once
// The loopback HTTP server's media answers (ranges, streamed bodies) live with
// the app host, which serves its demo through them; tests include them under
// this name.
#include "AppHost/HTTPServer/FakeHTTPMedia.h"
