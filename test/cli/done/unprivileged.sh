#!/bin/sh
# Runs the command as an unprivileged user when the tests run as root, who may write anywhere.
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 . && chmod 755 . || exit 99
  exec setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
fi
exec "$@"
