BUILD ?= build
ARGS ?=
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
# Which packages tools/install-deps installs: the game's own for building and running it, the test
# set (the tests' tools, the sanitizer toolchain, packaging) for testing and packaging.
DEPS_SET ?= run

.PHONY: run test build deps configure clean install package web

test package: DEPS_SET = test

deps:
	@tools/install-deps $(DEPS_SET)

$(BUILD)/build.ninja: | deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

configure: deps $(BUILD)/build.ninja

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/tobbelin $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cd $(BUILD) && cpack -G DEB
	@ls $(BUILD)/tobbelin_*.deb

clean:
	rm -rf $(BUILD)

# The game as a web page in $(WEB_BUILD): tobbelin.html, .js and .wasm. The libraries it links are
# built once into $(WEB_BUILD)/deps by tools/web-deps and kept.
WEB_BUILD ?= build-web
WEB_JOBS ?= 4
web: deps
	@JOBS=$(WEB_JOBS) tools/web-deps $(WEB_BUILD)/deps
	@[ -f $(WEB_BUILD)/build.ninja ] || NODE_PATH=/usr/share/nodejs emcmake cmake -S cmake/web -B $(WEB_BUILD) \
		-G Ninja -DTOB_WEB_DEPS=$(abspath $(WEB_BUILD))/deps/prefix >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(WEB_JOBS)
