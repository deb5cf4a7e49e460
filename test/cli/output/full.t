# Output that cannot be written is a failure, whatever the command; the data stays committed.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=new-id,affected >> orvrc
$ orv add Write me > /dev/full
! Standard output could not be written: No space left on device.
[exit 2]
$ orv _get 1.description
Write me
$ orv export > /dev/full
! Standard output could not be written: No space left on device.
[exit 2]
$ orv list > /dev/full
! Standard output could not be written: No space left on device.
[exit 2]
$ orv --version > /dev/full
! Standard output could not be written: No space left on device.
[exit 2]
$ orv export > /dev/null
