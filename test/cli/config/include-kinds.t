# An include names a regular file (or a link to one) of a sane size; anything else is refused
# with a message naming it, before it is read.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ cp orvrc orvrc.base; mkfifo fifo; mkdir folder; echo 'color=off' > small.rc; ln -s small.rc link.rc; head -c 2000000 /dev/zero | tr '\0' '#' > large.rc; ln -s nowhere dangling.rc
# Each row: what the include names, then how a run takes it.
$ for name in /dev/zero $PWD/fifo $PWD/folder $PWD/large.rc $PWD/dangling.rc $PWD/link.rc $PWD/small.rc; do cp orvrc.base orvrc; echo "include $name" >> orvrc; timeout 10 orv rc.verbose=nothing _get rc.color >out 2>err; echo "$? $(cat out err | grep -v "^ORVRC override" | sed "s|$PWD|HERE|")"; done
2 Could not read include file '/dev/zero': it is not a regular file.
2 Could not read include file 'HERE/fifo': it is not a regular file.
2 Could not read include file 'HERE/folder': it is not a regular file.
2 Could not read include file 'HERE/large.rc': it is larger than 1 MiB.
2 Could not read include file 'HERE/dangling.rc'.
0 off
0 off
