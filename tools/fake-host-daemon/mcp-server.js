#!/usr/bin/env node
// A stand-in for the MCP server entry the host daemon hands to its engines: it answers nothing and exits
// when its input ends.
'use strict';
process.stdin.resume();
process.stdin.on('end', () => process.exit(0));
